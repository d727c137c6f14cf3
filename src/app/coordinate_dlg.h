// SPDX-License-Identifier: MIT
// CCoordinateDlg: the conversion form. Its fifteen text fields are the program's
// whole state; the two conversion commands and the three display-format commands
// read the controls into them, work on them, and write them back.
#pragma once

#include <QIcon>
#include <optional>

#include "form/commands.h"
#include "form/form_fields.h"
#include "kit/dialog.h"

namespace gridmere {

// Commands that have no control of their own: the context menus' entries and the
// copy shortcut.
inline constexpr int kIdCopyGridRef = 1100;
inline constexpr int kIdCopyPosition = 1101;
inline constexpr int kIdCopy = 1102;
inline constexpr int kIdAbout = 1103;

// The radio button of each display format.
constexpr int FormatButton(DisplayFormat format) {
  switch (format) {
    case DisplayFormat::FormatDegMinSec:
      return kIdFormatDegMinSec;
    case DisplayFormat::FormatDegMin:
      return kIdFormatDegMin;
    case DisplayFormat::FormatDecimal:
      break;
  }
  return kIdFormatDecimal;
}

class CCoordinateDlg : public Dialog {
 public:
  CCoordinateDlg();
  ~CCoordinateDlg() override;

  const FormFields& Fields() const { return fields_; }
  DisplayFormat CurrentFormat() const { return displayFormat_; }

  void OnToGridRef();
  void OnToLatLong();
  void OnFormDestroy();
  void OnFormatDecimal();
  void OnFormatDegMin();
  void OnFormatDegMinSec();
  // Copies "TG 51409 13177" when the grid reference reads, else shows why not.
  void OnCopyGridRef();
  // Copies the position in the display format, as the command line prints it
  // ("52:39:28.716N 001:42:57.738E"), when it reads, else shows why not.
  void OnCopyPosition();
  // The reference when the focus is in a grid field, the position otherwise.
  void OnCopy();
  // "About Gridmere": the version, the licence, the data's notices, and where the
  // command line and the page are.
  void OnAbout();
  // Shows the angle fields of the display format and hides those of the other formats.
  void ShowFieldsForFormat();

 protected:
  bool HandleCommand(CommandEvent event, int id) override;
  void ExchangeFields(FieldExchange& exchange) override;
  bool InitializeForm() override;
  int EnterCommand(int id) const override;
  // A whole reference pasted into a grid field fills the three grid fields; a whole
  // position, both angles beyond doubt, pasted into a latitude or longitude field fills
  // both axes and switches to its display format. A number with more decimals than its
  // field holds is rounded as the form writes it. Any other text pastes as typed.
  bool PasteText(int id, std::u16string_view text) override;
  // Ctrl+Z right after a paste that filled the form puts back every field and the
  // display format as they were.
  bool UndoCommand(int id) override;
  // Ctrl+Shift+Z right after that undo puts the paste back.
  bool RedoCommand(int id) override;
  // Typing on past the grid letters (two of them) or the easting (five digits) goes on
  // into the next grid field, as a whole reference typed would be split; a blank or a
  // comma after some text moves on to it.
  bool TypedPastTheEnd(int id, char16_t typed) override;

 public:
  // A reference (lettered, letters alone or numeric) fills the grid fields and runs "to
  // lat long"; a position, both angles beyond doubt, fills the angle fields and runs
  // "to grid ref"; anything else gets the message of what it is not.
  void OpenText(std::u16string_view text) override;

 protected:
 private:
  void SwitchFormat(DisplayFormat target);
  // Refuses error with the command line's reason under the form's message; the fields
  // of the other side of the form are emptied, so that no earlier answer stays beside
  // the refusal. toGrid: the refusal is of "to grid ref".
  void RefuseConversion(Status error, bool toGrid);
  // The library's reason for error, read from what the form's fields hold: "minutes
  // must be below 60", "in Ireland, where the Irish Grid holds"; empty when it has none.
  std::u16string ReasonOf(Status error, bool toGrid) const;
  // Makes format the display format: its radio button checked and its fields shown.
  void SelectFormat(DisplayFormat format);
  // The "Invalid Entry" box with error's message and, when not empty, reason under it.
  void InvalidEntry(Status error, std::u16string_view reason = {});
  // The command's warning, then the focus on the first field of the check that failed.
  void Refuse(Status error, std::u16string_view reason = {});

  // What a paste that filled the form replaced, and what it wrote.
  struct PasteUndo {
    FormFields before;
    DisplayFormat format;
    FormFields after;
  };

  // What an undone paste wrote, to put back: the fields as the undo left them, and
  // those and the format the paste had written.
  struct PasteRedo {
    FormFields undone;
    FormFields after;
    DisplayFormat format;
  };

  FormFields fields_;
  std::optional<PasteUndo> pasteUndo_;
  std::optional<PasteRedo> pasteRedo_;
  QIcon formIcon_;
  DisplayFormat displayFormat_{};  // set by InitializeForm before anything reads it
};

}  // namespace gridmere

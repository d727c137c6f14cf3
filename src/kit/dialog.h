// SPDX-License-Identifier: MIT
// A modal form built from a dialog template, with its command table and the
// exchange of texts between the form's fields and its controls. Derived forms
// override the command lookup, ExchangeFields and InitializeForm.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <string_view>

#include "kit/command_table.h"
#include "kit/dialog_template.h"
#include "kit/field_exchange.h"
#include "kit/notice.h"

class QDialog;
class QWidget;

namespace gridmere {

// Command ids of the form's own OK and cancel commands, and the close codes they give.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

class FormWindow;

// Puts text on the desktop's clipboard.
void CopyToClipboard(std::u16string_view text);

class Dialog {
 public:
  explicit Dialog(const DialogTemplate& form);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Builds the window and its controls and runs InitializeForm; the window stays
  // hidden. False when the template has no controls (nothing to show).
  bool Create();

  // Creates the form, shows it and returns only after it has closed, with kIdOk or
  // kIdCancel (-1 when it could not be created). The window is destroyed before return.
  int DoModal();

  // Sends the destruction command and destroys the window; nothing when none exists.
  void DestroyWindow();

  // Closes a running form with code.
  void EndDialog(int code);

  // The OK command: closes the form with kIdOk when ReadFromControls succeeds.
  void OnOK();
  // The cancel command: closes the form with kIdCancel without reading.
  void OnCancel();

  bool ReadFromControls();
  bool WriteToControls();

  // The form's window and a control by id; null before Create or for an unknown id.
  QWidget* Window() const;
  QWidget* Control(int id) const;

  void ShowControl(int id, bool show);
  void CheckRadioButton(int id);
  void SetIcon(const QIcon& icon);
  // Centres the window on the screen's work area without resizing or activating it.
  void CentreWindow();

  // Puts the keyboard focus on control id, with all its text selected.
  void FocusControl(int id);
  // The id of the control that has the keyboard focus; kNoControlId for none.
  int FocusedControl() const;

  // Gives control id the name a screen reader says and the tooltip it shows.
  void DescribeControl(int id, std::u16string_view name, std::u16string_view tooltip);
  // Names the group of radio button radioId, as screen readers say it.
  void NameGroup(int radioId, std::u16string_view name);
  // Makes the label that shows labelText the label of control id, for screen readers,
  // and puts it on the control's text line.
  // The label's accessible name becomes the control's, which it must have by then.
  void SetLabelBuddy(std::u16string_view labelText, int id);
  // Has screen readers say text, as a notification that stays until the next one.
  void Announce(std::u16string_view text);
  // Takes the last notification away.
  void Unannounce();
  // Adds an entry to the context menu of edit control id; choosing it runs the
  // command commandId (a click on that id).
  void AddMenuCommand(int id, std::u16string_view text, int commandId);
  // Runs the command commandId when keys ("Ctrl+Shift+C") are pressed in the form.
  void AddShortcutCommand(std::u16string_view keys, int commandId);

  // Enter in the form: presses the focused button, or runs the EnterCommand of the
  // focused edit control. The form never closes on Enter.
  void OnEnter();

  // A message box owned by the form's window; informative, when not empty, says more
  // under the text.
  int MessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t flags,
                 std::u16string_view informative = {});

  // Runs the command table for event on control id (what the window's buttons do).
  void Command(CommandEvent event, int id);

 protected:
  // The command table lookup; the base handles OK and cancel. True when handled.
  virtual bool HandleCommand(CommandEvent event, int id);
  // Visits every field with exchange.Text, in exchange order.
  virtual void ExchangeFields(FieldExchange& exchange);
  // Offered the text of every paste into edit control id before it is inserted; true
  // when the form took it (and wrote its controls itself). The base takes none.
  virtual bool PasteText(int id, std::u16string_view text);
  // Offered Ctrl+Z in edit control id before the control undoes its own last edit;
  // true when the form undid something of its own. The base undoes nothing.
  virtual bool UndoCommand(int id);
  // As UndoCommand, for Ctrl+Shift+Z: true when the form redid what it had undone.
  virtual bool RedoCommand(int id);
  // Offered a character typed at the end of full edit control id, or a blank or comma
  // typed at its end; true when the form took it on (into another control). The base
  // takes none, and the control keeps its own rules.
  virtual bool TypedPastTheEnd(int id, char16_t typed);
  // Inserts text into edit control id as if typed: in place of the selection, within
  // the control's typing limit and style.
  void InsertText(int id, std::u16string_view text);

 public:
  // Opens a text the program was started or handed with (a position or a reference);
  // the base ignores it.
  virtual void OpenText(std::u16string_view text);
  // A text to open once the form runs, just after it is shown.
  void SetStartText(std::u16string text) { startText_ = std::move(text); }

 protected:
  // The command that Enter runs in edit control id; the base runs none
  // (kNoControlId).
  virtual int EnterCommand(int id) const;
  // Runs once after Create has built the controls, before the form is shown; the base
  // writes the fields to the controls. True puts the focus on the first tab stop.
  virtual bool InitializeForm();

 private:
  bool Exchange(ExchangeDirection direction);
  void BuildControls();

  const DialogTemplate& form_;
  std::unique_ptr<FormWindow> window_;
  std::u16string startText_;
  QPointer<Notice> notice_;  // what Announce says, made on its first use
};

}  // namespace gridmere

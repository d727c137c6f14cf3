// SPDX-License-Identifier: MIT
#include "app/coordinate_dlg.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "app/gridmere_icon.h"
#include "form/commands.h"
#include "form/failed_check.h"
#include "form/form_text.h"
#include "form/latlong_fields.h"
#include "form/pasted_text.h"
#include "gridmere/gridmere.hpp"
#include "gridmere/version.h"
#include "kit/message_box.h"

namespace gridmere {
namespace {

constexpr std::uint32_t kHiddenEdit = kStyleChild | kStyleBorder | kStyleTabStop | kEditAutoScroll;
constexpr std::uint32_t kEdit = kHiddenEdit | kStyleVisible;
constexpr std::uint32_t kButton = kStyleChild | kStyleVisible | kStyleTabStop;
constexpr std::uint32_t kLabel = kStyleChild | kStyleVisible | kStyleGroup;
constexpr std::uint32_t kRadio = kStyleChild | kStyleVisible | kButtonAutoRadio;

constexpr std::array<ControlTemplate, 26> kFormControls{{
    {ControlKind::Edit, kIdGridLetters, u"", 16, 8, 16, 13, kEdit | kEditUpperCase},
    {ControlKind::Edit, kIdGridEasting, u"", 36, 8, 24, 13, kEdit | kEditDigitsOnly | kEditCentre},
    {ControlKind::Edit, kIdGridNorthing, u"", 64, 8, 24, 13, kEdit | kEditDigitsOnly | kEditCentre},
    {ControlKind::Edit, kIdLonDegrees, u"", 16, 24, 17, 13, kEdit | kEditDigitsOnly | kEditRight},
    {ControlKind::Edit, kIdLonMinutes, u"", 36, 24, 12, 13, kEdit | kEditDigitsOnly},
    {ControlKind::Edit, kIdLonSeconds, u"", 52, 24, 28, 13, kEdit | kEditRight},
    {ControlKind::Edit, kIdLonHemisphere, u"", 84, 24, 12, 13, kEdit | kEditUpperCase},
    {ControlKind::Edit, kIdLatDegrees, u"", 20, 40, 12, 13, kEdit | kEditDigitsOnly | kEditRight},
    {ControlKind::Edit, kIdLatMinutes, u"", 36, 40, 12, 13, kEdit | kEditDigitsOnly | kEditRight},
    {ControlKind::Edit, kIdLatSeconds, u"", 52, 40, 28, 13, kEdit | kEditRight},
    {ControlKind::Edit, kIdLatHemisphere, u"", 84, 40, 12, 13, kEdit | kEditUpperCase},
    {ControlKind::PushButton, kIdToGridRef, u"to grid ref", 104, 32, 44, 14, kButton},
    {ControlKind::PushButton, kIdToLatLong, u"to lat long", 104, 8, 44, 14, kButton},
    {ControlKind::Label, kNoControlId, u"lon", 4, 26, 10, 8, kLabel},
    {ControlKind::Label, kNoControlId, u"lat", 4, 43, 10, 8, kLabel},
    {ControlKind::Label, kNoControlId, u"OS", 4, 10, 10, 8, kLabel},
    {ControlKind::Label, kNoControlId, u"Gridmere", 16, 72, 100, 8, kLabel},
    {ControlKind::Label, kNoControlId, u"Version " GRIDMERE_VERSION, 20, 84, 92, 8, kLabel},
    {ControlKind::Label, kNoControlId, u"maps@gridmere.example", 20, 96, 92, 8, kLabel},
    {ControlKind::Edit, kIdLonDecimalMinutes, u"", 36, 24, 44, 13, kHiddenEdit},
    {ControlKind::Edit, kIdLatDecimalMinutes, u"", 36, 40, 44, 13, kHiddenEdit},
    {ControlKind::RadioButton, kIdFormatDecimal, u"dd.dd", 4, 56, 35, 10, kRadio | kStyleGroup},
    {ControlKind::RadioButton, kIdFormatDegMin, u"dd:mm.mm", 40, 56, 51, 10, kRadio},
    {ControlKind::RadioButton, kIdFormatDegMinSec, u"dd:mm:ss.ss", 92, 56, 56, 10, kRadio},
    {ControlKind::Edit, kIdLatDecimalDegrees, u"", 16, 40, 64, 13, kHiddenEdit},
    {ControlKind::Edit, kIdLonDecimalDegrees, u"", 16, 24, 64, 13, kHiddenEdit},
}};

// Every field is exchanged with an edit control of the template.
constexpr bool HasEditControl(int id) {
  for (const ControlTemplate& row : kFormControls) {
    if (row.kind == ControlKind::Edit && row.id == id) return true;
  }
  return false;
}

constexpr bool EveryFieldHasAnEditControl() {
  for (const FieldBinding& binding : kFieldBindings) {
    if (!HasEditControl(binding.controlId)) return false;
  }
  return true;
}
static_assert(EveryFieldHasAnEditControl(), "a field is bound to no edit control of the form");

constexpr DialogTemplate kForm{u"Gridmere", 160, 129, kFormControls};

constexpr std::array<CommandEntry<CCoordinateDlg>, 10> kCommands{{
    {CommandEvent::Clicked, kIdToGridRef, &CCoordinateDlg::OnToGridRef},
    {CommandEvent::Clicked, kIdToLatLong, &CCoordinateDlg::OnToLatLong},
    {CommandEvent::Destroyed, 0, &CCoordinateDlg::OnFormDestroy},
    {CommandEvent::Clicked, kIdFormatDecimal, &CCoordinateDlg::OnFormatDecimal},
    {CommandEvent::Clicked, kIdFormatDegMin, &CCoordinateDlg::OnFormatDegMin},
    {CommandEvent::Clicked, kIdFormatDegMinSec, &CCoordinateDlg::OnFormatDegMinSec},
    {CommandEvent::Clicked, kIdCopyGridRef, &CCoordinateDlg::OnCopyGridRef},
    {CommandEvent::Clicked, kIdCopyPosition, &CCoordinateDlg::OnCopyPosition},
    {CommandEvent::Clicked, kIdCopy, &CCoordinateDlg::OnCopy},
    {CommandEvent::Clicked, kIdAbout, &CCoordinateDlg::OnAbout},
}};

// What a screen reader says for each field, and the tooltip that says what it takes.
struct FieldDescription {
  int id;
  std::u16string_view name;
  std::u16string_view tooltip;
};

constexpr std::array<FieldDescription, 15> kFieldDescriptions{{
    {kIdGridLetters, u"grid letters", u"two letters, for example TG"},
    {kIdGridEasting, u"grid easting", u"up to five digits, for example 51409"},
    {kIdGridNorthing, u"grid northing", u"up to five digits, for example 13177"},
    {kIdLonDegrees, u"longitude degrees", u"whole degrees, 0 to 179"},
    {kIdLonMinutes, u"longitude minutes", u"whole minutes, 0 to 59"},
    {kIdLonSeconds, u"longitude seconds", u"seconds below 60, for example 57.738"},
    {kIdLonDecimalMinutes, u"longitude decimal minutes",
     u"minutes below 60 with decimals, for example 42.9622879"},
    {kIdLonDecimalDegrees, u"longitude decimal degrees",
     u"degrees with decimals, 0 to 180, for example 1.7160384187"},
    {kIdLonHemisphere, u"longitude hemisphere", u"E for east or W for west"},
    {kIdLatDegrees, u"latitude degrees", u"whole degrees, 0 to 89"},
    {kIdLatMinutes, u"latitude minutes", u"whole minutes, 0 to 59"},
    {kIdLatSeconds, u"latitude seconds", u"seconds below 60, for example 28.716"},
    {kIdLatDecimalMinutes, u"latitude decimal minutes",
     u"minutes below 60 with decimals, for example 39.4785961"},
    {kIdLatDecimalDegrees, u"latitude decimal degrees",
     u"degrees with decimals, 0 to 90, for example 52.6579766021"},
    {kIdLatHemisphere, u"latitude hemisphere", u"N for north or S for south"},
}};

constexpr bool IsAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

constexpr bool IsGridField(int id) {
  return id == kIdGridLetters || id == kIdGridEasting || id == kIdGridNorthing;
}

FieldPointer FieldOfControl(int id) {
  for (const FieldBinding& binding : kFieldBindings) {
    if (binding.controlId == id) return binding.field;
  }
  return nullptr;
}

int ControlIdOf(const FieldPointer& field) {
  for (const FieldBinding& binding : kFieldBindings) {
    if (binding.field == field) return binding.controlId;
  }
  return kNoControlId;
}

// The axis whose row holds control id.
Axis AxisOfControl(int id) {
  for (const FieldBinding& binding : kFieldBindings) {
    if (binding.controlId != id) continue;
    for (const FieldPointer field : kLatitudeFields.All()) {
      if (field == binding.field) return Axis::Latitude;
    }
  }
  return Axis::Longitude;
}

// A form text as the library reads it.
std::string Utf8Of(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()))
      .toStdString();
}

std::u16string Utf16Of(const std::string& text) {
  return QString::fromStdString(text).toStdU16String();
}

// The rows of the angle fields, longitude first, as the form hides and shows them.
constexpr std::array<Axis, 2> kRows{Axis::Longitude, Axis::Latitude};

}  // namespace

CCoordinateDlg::CCoordinateDlg() : Dialog(kForm), formIcon_(GridmereIcon()) {}

CCoordinateDlg::~CCoordinateDlg() = default;

bool CCoordinateDlg::HandleCommand(CommandEvent event, int id) {
  return DispatchCommand<CCoordinateDlg>(*this, kCommands, event, id) ||
         Dialog::HandleCommand(event, id);
}

void CCoordinateDlg::ExchangeFields(FieldExchange& exchange) {
  for (const FieldBinding& binding : kFieldBindings) {
    exchange.Text(binding.controlId, fields_.*binding.field, binding.maxCharacters);
  }
}

bool CCoordinateDlg::InitializeForm() {
  Dialog::InitializeForm();
  SetIcon(formIcon_);
  CentreWindow();
  displayFormat_ = DisplayFormat::FormatDegMinSec;
  CheckRadioButton(FormatButton(displayFormat_));
  for (const FieldDescription& field : kFieldDescriptions) {
    DescribeControl(field.id, field.name, field.tooltip);
    if (IsGridField(field.id)) {
      AddMenuCommand(field.id, u"Copy grid reference", kIdCopyGridRef);
    } else {
      AddMenuCommand(field.id, u"Copy position", kIdCopyPosition);
    }
    AddMenuCommand(field.id, u"About Gridmere", kIdAbout);
  }
  // The formats named in words for screen readers; the visible texts stay.
  DescribeControl(kIdFormatDecimal, u"decimal degrees", u"dd.dd, for example 52.6579766021");
  DescribeControl(kIdFormatDegMin, u"degrees and decimal minutes",
                  u"dd:mm.mm, for example 52:39.4785961");
  DescribeControl(kIdFormatDegMinSec, u"degrees, minutes and seconds",
                  u"dd:mm:ss.ss, for example 52:39:28.716");
  NameGroup(kIdFormatDecimal, u"Format");
  SetLabelBuddy(u"OS", kIdGridLetters);
  ShowFieldsForFormat();  // and the buddies of the rows' labels
  AddShortcutCommand(u"Ctrl+Shift+C", kIdCopy);
  AddShortcutCommand(u"Ctrl+Q", kIdCancel);  // ends the program, as Escape does
  AddShortcutCommand(u"F1", kIdAbout);
  return true;
}

int CCoordinateDlg::EnterCommand(int id) const {
  return IsGridField(id) ? kIdToLatLong : kIdToGridRef;
}

void CCoordinateDlg::InvalidEntry(Status error, std::u16string_view reason) {
  MessageBox(MessageText(error), kInvalidEntryCaption, kMessageOk | kMessageIconWarning, reason);
}

void CCoordinateDlg::Refuse(Status error, std::u16string_view reason) {
  InvalidEntry(error, reason);
  FocusControl(ControlIdOf(FieldAtFault(fields_, error, displayFormat_)));
}

// On a desktop there is no input panel to put away when the form goes.
void CCoordinateDlg::OnFormDestroy() {}

std::u16string CCoordinateDlg::ReasonOf(Status error, bool toGrid) const {
  std::u16string text;
  if (toGrid) {
    AppendPositionText(fields_, displayFormat_, text);
  } else {
    AppendGridRefText(fields_, text);
  }
  const std::string read = Utf8Of(text);
  Error reason;
  if (toGrid) {
    LatLong position;
    GridResult result;
    reason = ConvertPositionText(read, Request{}, position, result);
  } else {
    Request request;
    request.point = SquarePoint::Corner;  // as the form reads a reference
    PositionResult result;
    reason = ConvertReference(read, request, result);
  }
  return reason.status == error ? Utf16Of(reason.detail) : std::u16string();
}

void CCoordinateDlg::RefuseConversion(Status error, bool toGrid) {
  const std::u16string reason = ReasonOf(error, toGrid);
  for (const FieldBinding& binding : kFieldBindings) {
    const int id = binding.controlId;
    if (IsGridField(id) != toGrid) continue;  // the side typed into stays
    if (auto* edit = qobject_cast<QLineEdit*>(Control(id))) edit->clear();
  }
  Unannounce();
  Refuse(error, reason);
}

void CCoordinateDlg::OnToGridRef() {
  ReadFromControls();
  Status error{};
  if (!ToGridRef(fields_, displayFormat_, error)) {
    RefuseConversion(error, true);
    return;
  }
  WriteToControls();
  std::u16string result;
  AppendGridRefText(fields_, result);
  Announce(result);
}

void CCoordinateDlg::OnToLatLong() {
  ReadFromControls();
  Status error{};
  if (!ToLatLong(fields_, error)) {
    RefuseConversion(error, false);
    return;
  }
  WriteToControls();
  std::u16string result;
  AppendPositionText(fields_, displayFormat_, result);
  Announce(result);
}

// The copies read what is typed but write nothing back to the controls.
void CCoordinateDlg::OnCopyGridRef() {
  ReadFromControls();
  FormFields read = fields_;
  double easting = 0.0;
  double northing = 0.0;
  Status error{};
  if (!ReadGridRef(read, easting, northing, error)) {
    Refuse(error);
    return;
  }
  std::u16string text;
  AppendGridRefText(read, text);
  CopyToClipboard(text);
}

void CCoordinateDlg::OnCopyPosition() {
  ReadFromControls();
  FormFields read = fields_;
  double latitude = 0.0;
  double longitude = 0.0;
  Status error{};
  if (!ReadPosition(read, displayFormat_, displayFormat_, latitude, longitude, error)) {
    Refuse(error);
    return;
  }
  ShowLatitude(read, latitude);  // zero-filled, as the command line prints them
  ShowLongitude(read, longitude);
  std::u16string text;
  AppendPositionText(read, displayFormat_, text);
  CopyToClipboard(text);
}

void CCoordinateDlg::OnCopy() {
  if (IsGridField(FocusedControl())) {
    OnCopyGridRef();
  } else {
    OnCopyPosition();
  }
}

bool CCoordinateDlg::TypedPastTheEnd(int id, char16_t typed) {
  const int next = id == kIdGridLetters   ? kIdGridEasting
                   : id == kIdGridEasting ? kIdGridNorthing
                                          : kNoControlId;
  const bool digit = typed >= u'0' && typed <= u'9';
  const bool separator = typed == u' ' || typed == u',';
  auto* edit = qobject_cast<QLineEdit*>(Control(id));
  if (next == kNoControlId || edit == nullptr || !(digit || separator) || edit->text().isEmpty()) {
    return false;
  }
  FocusControl(next);  // its text selected: what is typed replaces it
  if (digit) InsertText(next, std::u16string(1, typed));
  return true;
}

namespace {

// A text that reads as a reference is meant to be one: two letters, then a digit
// somewhere after them.
bool LooksLikeReference(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  return text.size() > 2 && IsAsciiLetter(text[0]) && IsAsciiLetter(text[1]) &&
         std::any_of(text.begin() + 2, text.end(),
                     [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

bool CCoordinateDlg::PasteText(int id, std::u16string_view text) {
  ReadFromControls();
  const PasteUndo undo{fields_, displayFormat_, {}};
  if (IsGridField(id)) {
    if (!PasteReferenceText(text, fields_)) {
      if (!LooksLikeReference(text)) return false;
      // A reference that does not read is refused whole, the form left as it was.
      GridSquare square;
      const Error error = ParseGridRef(Utf8Of(text), square);
      if (error.ok()) return false;
      InvalidEntry(error.status, Utf16Of(error.detail));
      return true;
    }
  } else {
    DisplayFormat format = displayFormat_;
    if (!PastePositionText(text, fields_, format)) {
      // One number into one field: rounded as the form writes it where it has more
      // decimals than the field holds, else as typed.
      std::u16string rounded;
      if (!RoundedPastedNumber(text, FieldOfControl(id), rounded)) return false;
      InsertText(id, rounded);
      return true;
    }
    SelectFormat(format);
  }
  WriteToControls();
  pasteUndo_ = undo;
  pasteUndo_->after = fields_;
  // A field the new format hides hands the focus to the first field of its row.
  if (QWidget* control = Control(id); control != nullptr && control->isHidden()) {
    FocusControl(ControlIdOf(FormatFields(AxisOfControl(id), displayFormat_)[0]));
  }
  return true;
}

void CCoordinateDlg::OpenText(std::u16string_view text) {
  ReadFromControls();
  DisplayFormat format = displayFormat_;
  if (PastePositionText(text, fields_, format)) {
    SelectFormat(format);
    WriteToControls();
    OnToGridRef();
    return;
  }
  Status error{};
  if (ReferenceTextToFields(text, fields_, error)) {
    WriteToControls();
    OnToLatLong();
    return;
  }
  // Neither: a text that starts as a reference does gets the reference's message,
  // any other the position's, each with the command line's reason where it has one.
  const bool letters = text.size() >= 2 && IsAsciiLetter(text[0]) && IsAsciiLetter(text[1]);
  Error read;
  if (letters) {
    GridSquare square;
    read = ParseGridRef(Utf8Of(text), square);
  } else {
    LatLong position;
    read = ParsePosition(Utf8Of(text), position);
  }
  if (read.ok()) {
    InvalidEntry(error);  // the library reads it, the form's fields cannot hold it
    return;
  }
  InvalidEntry(read.status, Utf16Of(read.detail));
}

bool CCoordinateDlg::UndoCommand(int) {
  ReadFromControls();
  // Only while the form still shows what the paste wrote: after any edit, the field's
  // own undo is the user's.
  if (!pasteUndo_ || !(fields_ == pasteUndo_->after)) {
    pasteUndo_.reset();
    return false;
  }
  const PasteRedo redo{pasteUndo_->before, pasteUndo_->after, displayFormat_};
  fields_ = pasteUndo_->before;
  SelectFormat(pasteUndo_->format);
  WriteToControls();
  pasteUndo_.reset();
  pasteRedo_ = redo;
  return true;
}

bool CCoordinateDlg::RedoCommand(int) {
  ReadFromControls();
  // Only while the form still shows what the undo left.
  if (!pasteRedo_ || !(fields_ == pasteRedo_->undone)) {
    pasteRedo_.reset();
    return false;
  }
  pasteUndo_ = PasteUndo{pasteRedo_->undone, displayFormat_, pasteRedo_->after};
  fields_ = pasteRedo_->after;
  SelectFormat(pasteRedo_->format);
  WriteToControls();
  pasteRedo_.reset();
  return true;
}

void CCoordinateDlg::OnAbout() {
  MessageBox(u"Gridmere " GRIDMERE_VERSION, u"About Gridmere", kMessageOk | kMessageIconInformation,
             u"Converts between latitude/longitude and Ordnance Survey National Grid "
             u"references. Free software under the MIT licence.\n\n"
             u"OSTN15: Copyright (c) 2016, Ordnance Survey and the Ministry of Defence, "
             u"under the two-clause BSD licence; OSGM15, derived from work by Ordnance "
             u"Survey, under the same licence. Where each grid holds: Natural Earth (public "
             u"domain) through world-atlas (ISC). Qt 6 under the LGPL 3. The notices are "
             u"installed beside the documentation (share/doc/gridmere).\n\n"
             u"The same conversions for scripts and files: gridmere-cli (man gridmere-cli). "
             u"For phones: the page, built with cmake --workflow --preset web (see the "
             u"README).");
}

void CCoordinateDlg::OnFormatDecimal() { SwitchFormat(DisplayFormat::FormatDecimal); }

void CCoordinateDlg::OnFormatDegMin() { SwitchFormat(DisplayFormat::FormatDegMin); }

void CCoordinateDlg::OnFormatDegMinSec() { SwitchFormat(DisplayFormat::FormatDegMinSec); }

void CCoordinateDlg::SwitchFormat(DisplayFormat target) {
  ReadFromControls();
  SwitchDisplayFormat(fields_, displayFormat_, target);
  ShowFieldsForFormat();
  WriteToControls();
}

void CCoordinateDlg::SelectFormat(DisplayFormat format) {
  displayFormat_ = format;
  CheckRadioButton(FormatButton(format));
  ShowFieldsForFormat();
}

// Row by row, the number fields the format does not read are hidden, then row by row
// those it reads are shown, left to right. For "dd:mm.mm" the template's table hides
// part by part (minutes, seconds, then decimal degrees); that differs from row by row
// only between fields that are never visible together, and hiding a hidden field
// changes nothing, so every switch changes the same fields in the same order.
void CCoordinateDlg::ShowFieldsForFormat() {
  for (const Axis axis : kRows) {
    const AxisFields& fields = FieldsOf(axis);
    const std::array<FieldPointer, 3> read = FormatFields(axis, displayFormat_);
    for (const FieldPointer field : fields.All()) {
      if (field != fields.hemisphere && std::find(read.begin(), read.end(), field) == read.end()) {
        ShowControl(ControlIdOf(field), false);
      }
    }
  }
  for (const Axis axis : kRows) {
    for (const FieldPointer field : FormatFields(axis, displayFormat_)) {
      if (field != nullptr) ShowControl(ControlIdOf(field), true);
    }
  }
  // Each row's label names its first field.
  SetLabelBuddy(u"lat", ControlIdOf(FormatFields(Axis::Latitude, displayFormat_)[0]));
  SetLabelBuddy(u"lon", ControlIdOf(FormatFields(Axis::Longitude, displayFormat_)[0]));
}

}  // namespace gridmere

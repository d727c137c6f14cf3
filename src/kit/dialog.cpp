// SPDX-License-Identifier: MIT
#include "kit/dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "kit/application.h"
#include "kit/edit_control.h"
#include "kit/message_box.h"
#include "kit/radio_group.h"

namespace gridmere {

// The Qt window of a Dialog. Its title bar's close button is the OK command and
// Escape the cancel command; the window closes only through EndDialog.
class FormWindow : public QDialog {
 public:
  explicit FormWindow(Dialog& owner) : owner_(owner) {}

  void Finish(int code) {
    ending_ = true;
    done(code);
    ending_ = false;
  }

  void reject() override { owner_.Command(CommandEvent::Clicked, kIdCancel); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
      QDialog::keyPressEvent(event);
      return;
    }
    event->accept();
    owner_.OnEnter();
  }

  void closeEvent(QCloseEvent* event) override {
    if (ending_) {
      event->accept();
      return;
    }
    event->ignore();
    owner_.Command(CommandEvent::Clicked, kIdOk);
  }

 private:
  Dialog& owner_;
  bool ending_ = false;
};

namespace {

QString ControlName(int id) { return QStringLiteral("control%1").arg(id); }

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Where a kind of control comes in the Tab order: fields, then buttons, then radios.
int TabRank(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit:
      return 0;
    case ControlKind::PushButton:
      return 1;
    case ControlKind::RadioButton:
      return 2;
    case ControlKind::Label:
      break;
  }
  return 3;
}

// The Tab order follows the screen: the edit fields row by row from the top and left
// to right in a row, then the push buttons, then the radio buttons, each in the same
// way. Tab passes over hidden controls, so fields that lie over each other take one
// place.
void SetScreenTabOrder(std::span<const ControlTemplate> rows, const QWidget& window) {
  std::vector<const ControlTemplate*> order;
  for (const ControlTemplate& row : rows) {
    if (row.kind != ControlKind::Label && row.id != kNoControlId) order.push_back(&row);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    return std::tuple(TabRank(a->kind), a->y, a->x) < std::tuple(TabRank(b->kind), b->y, b->x);
  });
  QWidget* previous = nullptr;
  for (const ControlTemplate* row : order) {
    auto* control = window.findChild<QWidget*>(ControlName(row->id));
    if (previous != nullptr && control != nullptr) QWidget::setTabOrder(previous, control);
    if (control != nullptr) previous = control;
  }
}

// Dialog units to pixels: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height; rounded to nearest.
// The average is taken over the Latin letters, which the form's texts are made of.
int ToPixels(int units, int base, int divisor) { return (units * base + divisor / 2) / divisor; }

// The dialog units of font in pixels: the base of a horizontal unit (half the average
// width of the Latin letters, which the form's texts are made of) and of a vertical
// one (the line height).
std::pair<int, int> UnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(letters / 26 + 1) / 2, metrics.height()};
}

// Room kept above the window for a title bar, whose height is known only once shown.
constexpr int kTitleBarRoom = 40;

// A large font on a small screen (15 pt at twice the scale on 800x600) would make the
// form taller or wider than the screen's work area: the window's font is made smaller
// until the form and a title bar fit.
void FitFontToScreen(QWidget& window, int width, int height) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect room = screen->availableGeometry();
  for (int tries = 0; tries < 20; ++tries) {
    const auto [unitX, unitY] = UnitsOf(window.font());
    const int needX = ToPixels(width, unitX, 4);
    const int needY = ToPixels(height, unitY, 8) + kTitleBarRoom;
    if (needX <= room.width() && needY <= room.height()) return;
    QFont smaller = window.font();
    const double ratio =
        std::min(static_cast<double>(room.width()) / needX,
                 static_cast<double>(room.height() - kTitleBarRoom) / (needY - kTitleBarRoom));
    const double points = smaller.pointSizeF() > 0 ? smaller.pointSizeF() : 9.0;
    smaller.setPointSizeF(std::max(points * std::min(ratio, 0.95), 4.0));
    window.setFont(smaller);
  }
}

// Whether two boxes share some height: controls of one row.
bool SameRow(const QRect& a, const QRect& b) {
  return a.top() < b.bottom() && b.top() < a.bottom();
}

// The width a label, button, radio button or edit control needs to show its text whole:
// a push button's text and the frame and margins its style puts round it, which is less
// than the width the style would like a button to have; an edit control's longest text.
int TextWidthNeeded(const QWidget& control) {
  if (const auto* edit = dynamic_cast<const EditControl*>(&control)) return edit->WidthForText();
  const auto* button = qobject_cast<const QPushButton*>(&control);
  if (button == nullptr) return control.sizeHint().width();
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  const QRect contents =
      button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  return button->fontMetrics().horizontalAdvance(button->text()) + button->width() -
         contents.width();
}

// The least room between a widened label and the control to its right, in pixels.
constexpr int kLabelGap = 3;

// A label, button, radio button or edit control whose box is narrower than its text (a
// wide or monospace font, a style's wide frame) is widened to its text; the controls to
// its right in its row that it would then run into move right by as much, and the
// window grows to hold them.
void WidenToText(QWidget& window) {
  const QList<QWidget*> controls = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  const auto rightmost = [&] {
    int right = 0;
    for (const QWidget* control : controls) right = std::max(right, control->geometry().right());
    return right;
  };
  const int margin = window.width() - rightmost();  // the form's own, at its right
  for (QWidget* control : controls) {
    if (qobject_cast<QLabel*>(control) == nullptr &&
        qobject_cast<QAbstractButton*>(control) == nullptr &&
        dynamic_cast<EditControl*>(control) == nullptr) {
      continue;
    }
    const QRect box = control->geometry();
    int needed = TextWidthNeeded(*control);
    if (qobject_cast<QLabel*>(control) != nullptr) {
      // Labels that start at one x (the rows' labels) widen as one column, so that the
      // rows' fields stay aligned.
      for (const QWidget* other : controls) {
        if (qobject_cast<const QLabel*>(other) != nullptr && other->x() == box.left()) {
          needed = std::max(needed, TextWidthNeeded(*other));
        }
      }
    }
    if (needed <= box.width()) continue;
    int firstRight = std::numeric_limits<int>::max();
    for (const QWidget* other : controls) {
      const QRect place = other->geometry();
      if (other != control && place.left() >= box.right() && SameRow(place, box)) {
        firstRight = std::min(firstRight, place.left());
      }
    }
    // A label keeps a few pixels clear of the field it names.
    const int gap = qobject_cast<QLabel*>(control) != nullptr ? kLabelGap : 0;
    const int shift = box.left() + needed + gap - firstRight;
    for (QWidget* other : controls) {
      const QRect place = other->geometry();
      if (shift > 0 && other != control && place.left() >= box.right() && SameRow(place, box)) {
        other->move(place.left() + shift, place.top());
      }
    }
    control->resize(needed, box.height());
  }
  window.setFixedSize(std::max(window.width(), rightmost() + margin), window.height());
}

QWidget* MakeControl(const ControlTemplate& row, QWidget* parent) {
  const QString text = ToQString(row.text);
  switch (row.kind) {
    case ControlKind::Edit:
      return new EditControl(row.style, parent);
    case ControlKind::PushButton: {
      auto* button = new QPushButton(text, parent);
      button->setAutoDefault(false);  // Return in a field never clicks a button
      button->setDefault(false);
      return button;
    }
    case ControlKind::RadioButton:
      return MakeRadioButton(text, parent);
    case ControlKind::Label:
      break;
  }
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

Dialog::Dialog(const DialogTemplate& form) : form_(form) {}

Dialog::~Dialog() {
  if (Application* app = Application::Instance(); app != nullptr && app->MainWindow() == this) {
    app->SetMainWindow(nullptr);
  }
}

bool Dialog::Create() {
  if (form_.controls.empty()) return false;
  window_ = std::make_unique<FormWindow>(*this);
  BuildControls();
  if (InitializeForm()) {
    for (const ControlTemplate& row : form_.controls) {
      QWidget* control = Control(row.id);
      if ((row.style & kStyleTabStop) && control != nullptr && !control->isHidden()) {
        control->setFocus(Qt::OtherFocusReason);
        break;
      }
    }
  }
  return true;
}

void Dialog::BuildControls() {
  FormWindow& window = *window_;
  // A fixed-size form: the window manager is asked for a title, a menu and a close
  // button alone (the window's Motif hints name no maximise).
  window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  window.setWindowTitle(ToQString(form_.caption));
  FitFontToScreen(window, form_.width, form_.height);
  const auto [unitX, unitY] = UnitsOf(window.font());  // the desktop's font, or less
  window.setFixedSize(ToPixels(form_.width, unitX, 4), ToPixels(form_.height, unitY, 8));

  QButtonGroup* radioGroup = nullptr;
  std::vector<QButtonGroup*> radioGroups;
  for (const ControlTemplate& row : form_.controls) {
    QWidget* control = MakeControl(row, &window);
    if (row.id != kNoControlId) control->setObjectName(ControlName(row.id));
    control->setGeometry(ToPixels(row.x, unitX, 4), ToPixels(row.y, unitY, 8),
                         ToPixels(row.width, unitX, 4), ToPixels(row.height, unitY, 8));
    if (!(row.style & kStyleVisible)) control->hide();
    // A radio group is reached by Tab (its checked button), then the arrow keys.
    if (row.kind == ControlKind::RadioButton || (row.style & kStyleTabStop)) {
      control->setFocusPolicy(Qt::StrongFocus);
    } else if (row.kind != ControlKind::Label) {
      control->setFocusPolicy(Qt::ClickFocus);
    }
    if (auto* edit = dynamic_cast<EditControl*>(control)) {
      const int id = row.id;
      edit->SetPasteHandler(
          [this, id](const QString& text) { return PasteText(id, text.toStdU16String()); });
      edit->SetUndoHandler([this, id] { return UndoCommand(id); });
      edit->SetRedoHandler([this, id] { return RedoCommand(id); });
      edit->SetOverflowHandler(
          [this, id](QChar typed) { return TypedPastTheEnd(id, typed.unicode()); });
    }
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (row.kind == ControlKind::RadioButton) {
      if ((row.style & kStyleGroup) || radioGroup == nullptr) {
        radioGroup = new QButtonGroup(&window);
        radioGroups.push_back(radioGroup);
      }
      radioGroup->addButton(button);
    } else if (row.style & kStyleGroup) {
      radioGroup = nullptr;
    }
    if (button == nullptr) continue;
    const int id = row.id;
    QObject::connect(button, &QAbstractButton::clicked, &window,
                     [this, id] { Command(CommandEvent::Clicked, id); });
  }
  WidenToText(window);
  for (QButtonGroup* group : radioGroups) PutInPanel(group, window);
  SetScreenTabOrder(form_.controls, window);
  for (QButtonGroup* group : radioGroups) MakeOneTabStop(group);
}

int Dialog::DoModal() {
  if (!Create()) return -1;
  // The start text opens as soon as the form runs.
  QTimer start;
  start.setSingleShot(true);
  QObject::connect(&start, &QTimer::timeout, window_.get(), [this] { OpenText(startText_); });
  if (!startText_.empty()) start.start(0);
  const int code = window_->exec();
  DestroyWindow();
  return code;
}

void Dialog::DestroyWindow() {
  if (!window_) return;
  Command(CommandEvent::Destroyed, 0);
  window_.reset();
}

void Dialog::EndDialog(int code) {
  if (window_) window_->Finish(code);
}

void Dialog::OnOK() {
  if (ReadFromControls()) EndDialog(kIdOk);
}

void Dialog::OnCancel() { EndDialog(kIdCancel); }

bool Dialog::ReadFromControls() { return Exchange(ExchangeDirection::FromControls); }

bool Dialog::WriteToControls() { return Exchange(ExchangeDirection::ToControls); }

bool Dialog::Exchange(ExchangeDirection direction) {
  FieldExchange exchange(*this, direction);
  ExchangeFields(exchange);
  return exchange.Succeeded();
}

QWidget* Dialog::Window() const { return window_.get(); }

QWidget* Dialog::Control(int id) const {
  if (!window_ || id == kNoControlId) return nullptr;
  return window_->findChild<QWidget*>(ControlName(id));
}

void Dialog::ShowControl(int id, bool show) {
  if (QWidget* control = Control(id)) control->setVisible(show);
}

void Dialog::CheckRadioButton(int id) {
  if (auto* button = qobject_cast<QRadioButton*>(Control(id))) button->setChecked(true);
}

void Dialog::SetIcon(const QIcon& icon) {
  if (window_) window_->setWindowIcon(icon);
}

void Dialog::CentreWindow() {
  if (!window_) return;
  QScreen* screen = window_->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = window_->frameGeometry();
  window_->move(area.x() + (area.width() - frame.width()) / 2,
                area.y() + (area.height() - frame.height()) / 2);
}

void Dialog::FocusControl(int id) {
  QWidget* control = Control(id);
  if (control == nullptr) return;
  control->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

int Dialog::FocusedControl() const {
  if (!window_) return kNoControlId;
  const QWidget* focus = window_->focusWidget();
  for (const ControlTemplate& row : form_.controls) {
    if (focus != nullptr && Control(row.id) == focus) return row.id;
  }
  return kNoControlId;
}

void Dialog::NameGroup(int radioId, std::u16string_view name) {
  // The panel that holds the group's buttons.
  QWidget* button = Control(radioId);
  if (button != nullptr && button->parentWidget() != window_.get()) {
    button->parentWidget()->setAccessibleName(ToQString(name));
  }
}

void Dialog::SetLabelBuddy(std::u16string_view labelText, int id) {
  if (!window_) return;
  for (QLabel* label : window_->findChildren<QLabel*>()) {
    if (label->text() != ToQString(labelText)) continue;
    QWidget* buddy = Control(id);
    label->setBuddy(buddy);
    if (buddy == nullptr) continue;
    // Screen readers say a labelled field by its label's name: the label takes the
    // field's own ("grid letters", not "OS"), and its text stays as it is.
    label->setAccessibleName(buddy->accessibleName());
    // On its field's text line: as tall as the field, its text centred as the field's.
    label->setGeometry(label->x(), buddy->y(), label->width(), buddy->height());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
}

void Dialog::Unannounce() {
  if (notice_ != nullptr) notice_->Withdraw();
}

void Dialog::Announce(std::u16string_view text) {
  if (!window_) return;
  if (notice_ == nullptr) notice_ = new Notice(*window_);
  notice_->Say(ToQString(text));
}

void Dialog::DescribeControl(int id, std::u16string_view name, std::u16string_view tooltip) {
  QWidget* control = Control(id);
  if (control == nullptr) return;
  control->setAccessibleName(ToQString(name));
  control->setToolTip(ToQString(tooltip));
}

void Dialog::AddMenuCommand(int id, std::u16string_view text, int commandId) {
  auto* edit = dynamic_cast<EditControl*>(Control(id));
  if (edit == nullptr) return;
  auto* action = new QAction(ToQString(text), edit);
  QObject::connect(action, &QAction::triggered, edit,
                   [this, commandId] { Command(CommandEvent::Clicked, commandId); });
  edit->AddMenuAction(action);
}

void Dialog::AddShortcutCommand(std::u16string_view keys, int commandId) {
  if (!window_) return;
  auto* shortcut = new QShortcut(QKeySequence(ToQString(keys)), window_.get());
  QObject::connect(shortcut, &QShortcut::activated, window_.get(),
                   [this, commandId] { Command(CommandEvent::Clicked, commandId); });
}

void Dialog::OnEnter() {
  if (!window_) return;
  if (auto* button = qobject_cast<QAbstractButton*>(window_->focusWidget())) {
    button->click();
    return;
  }
  const int id = FocusedControl();
  if (id == kNoControlId) return;
  const int command = EnterCommand(id);
  if (command != kNoControlId) Command(CommandEvent::Clicked, command);
}

int Dialog::EnterCommand(int) const { return kNoControlId; }

bool Dialog::PasteText(int, std::u16string_view) { return false; }

bool Dialog::UndoCommand(int) { return false; }

bool Dialog::RedoCommand(int) { return false; }

bool Dialog::TypedPastTheEnd(int, char16_t) { return false; }

void Dialog::OpenText(std::u16string_view) {}

void Dialog::InsertText(int id, std::u16string_view text) {
  if (auto* edit = dynamic_cast<EditControl*>(Control(id))) edit->InsertAsTyped(ToQString(text));
}

void CopyToClipboard(std::u16string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

int Dialog::MessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t flags,
                       std::u16string_view informative) {
  return gridmere::MessageBox(Window(), text, caption, flags, informative);
}

void Dialog::Command(CommandEvent event, int id) { HandleCommand(event, id); }

bool Dialog::HandleCommand(CommandEvent event, int id) {
  if (event != CommandEvent::Clicked) return false;
  if (id == kIdOk) {
    OnOK();
    return true;
  }
  if (id == kIdCancel) {
    OnCancel();
    return true;
  }
  return false;
}

void Dialog::ExchangeFields(FieldExchange&) {}

bool Dialog::InitializeForm() {
  WriteToControls();
  // The exchange has given each edit control its typing limit, and so its widest text.
  WidenToText(*window_);
  return true;
}

}  // namespace gridmere

// SPDX-License-Identifier: MIT
#include "kit/edit_control.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

#include "kit/dialog_template.h"

namespace gridmere {
namespace {

qsizetype CommonPrefix(const QString& a, const QString& b) {
  const qsizetype n = std::min(a.size(), b.size());
  qsizetype i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

qsizetype CommonSuffix(const QString& a, const QString& b, qsizetype limit) {
  qsizetype i = 0;
  while (i < limit && a[a.size() - 1 - i] == b[b.size() - 1 - i]) ++i;
  return i;
}

}  // namespace

EditControl::EditControl(std::uint32_t style, QWidget* parent)
    : QLineEdit(parent),
      digitsOnly_((style & kEditDigitsOnly) != 0),
      upperCase_((style & kEditUpperCase) != 0),
      typingLimit_(INT_MAX) {
  setFrame((style & kStyleBorder) != 0);
  Qt::Alignment horizontal = Qt::AlignLeft;
  if (style & kEditCentre) {
    horizontal = Qt::AlignHCenter;
  } else if (style & kEditRight) {
    horizontal = Qt::AlignRight;
  }
  setAlignment(horizontal | Qt::AlignVCenter);
}

void EditControl::SetTypingLimit(int limit) { typingLimit_ = limit > 0 ? limit : INT_MAX; }

int EditControl::WidthForText() const {
  if (typingLimit_ == INT_MAX) return width();
  const QFontMetrics metrics = fontMetrics();
  QChar widest = u'W';
  if (!upperCase_) {
    widest = u'0';
    for (const QChar digit : u"0123456789"_qs) {
      if (metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widest)) widest = digit;
    }
  }
  // The text, QLineEdit's two pixels of margin each side, the text margins and the
  // cursor's pixel, inside the contents rectangle the style leaves within its frame. (The
  // style's own size for a line edit can hold a minimum width far beyond a short text.)
  const QMargins margins = textMargins();
  const int text = metrics.horizontalAdvance(QString(typingLimit_, widest)) + 4 + margins.left() +
                   margins.right() + 1;
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  return text + (width() - contents.width());
}

template <class Edit>
void EditControl::UserEdit(Edit edit) {
  const QString before = text();
  const int cursorBefore = cursorPosition();
  const int editStart = hasSelectedText() ? selectionStart() : cursorBefore;
  edit();
  if (text() != before) ApplyStyle(before, editStart, cursorBefore);
}

// The edit replaced part of before by the inserted text; it began at editStart at the
// latest. Non-digits in a digits-only control refuse the whole edit, letters are
// upper-cased, and an insertion that would pass the limit is cut to what fits.
void EditControl::ApplyStyle(const QString& before, int editStart, int cursorBefore) {
  const QString after = text();
  const qsizetype prefix = std::min<qsizetype>(CommonPrefix(before, after), editStart);
  const qsizetype suffix =
      CommonSuffix(before, after, std::min(before.size(), after.size()) - prefix);
  QString inserted = after.mid(prefix, after.size() - prefix - suffix);
  const qsizetype kept = after.size() - inserted.size();

  const bool refused = digitsOnly_ && std::any_of(inserted.begin(), inserted.end(),
                                                  [](QChar c) { return c < u'0' || c > u'9'; });
  if (upperCase_) {
    for (QChar& c : inserted) c = c.toUpper();
  }
  if (after.size() > before.size() && after.size() > typingLimit_) {
    inserted.truncate(std::max<qsizetype>(typingLimit_ - kept, 0));
  }
  if (refused || (inserted.isEmpty() && after.size() > before.size())) {
    setText(before);
    setCursorPosition(cursorBefore);
    return;
  }
  const QString styled = after.left(prefix) + inserted + after.right(suffix);
  if (styled != after) {
    setText(styled);
    setCursorPosition(static_cast<int>(prefix + inserted.size()));
  }
}

void EditControl::SetPasteHandler(PasteHandler handler) { pasteHandler_ = std::move(handler); }

bool EditControl::OfferPaste(QClipboard::Mode mode) {
  if (!pasteHandler_ || isReadOnly()) return false;
  const QString text = QGuiApplication::clipboard()->text(mode);
  return !text.isEmpty() && pasteHandler_(text);
}

void EditControl::SetUndoHandler(UndoHandler handler) { undoHandler_ = std::move(handler); }

void EditControl::SetRedoHandler(UndoHandler handler) { redoHandler_ = std::move(handler); }

void EditControl::SetOverflowHandler(OverflowHandler handler) {
  overflowHandler_ = std::move(handler);
}

void EditControl::InsertAsTyped(const QString& text) {
  UserEdit([&] { insert(text); });
}

void EditControl::focusInEvent(QFocusEvent* event) {
  // Every update of the accessibility tree while QLineEdit takes the focus is one of
  // its caret or selection; the focus event follows once this handler has returned.
  const QAccessible::UpdateHandler previous =
      QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
  QLineEdit::focusInEvent(event);
  QAccessible::installUpdateHandler(previous);
}

void EditControl::keyPressEvent(QKeyEvent* event) {
  // Shift+F10 opens the context menu, as the Menu key does.
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, cursorRect().center(),
                           mapToGlobal(cursorRect().center()));
    contextMenuEvent(&menu);
    event->accept();
    return;
  }
  if ((event->matches(QKeySequence::Paste) && OfferPaste(QClipboard::Clipboard)) ||
      (event->matches(QKeySequence::Undo) && undoHandler_ && undoHandler_()) ||
      (event->matches(QKeySequence::Redo) && redoHandler_ && redoHandler_())) {
    event->accept();
    return;
  }
  const QString typed = event->text();
  if (overflowHandler_ && typed.size() == 1 && !hasSelectedText() &&
      cursorPosition() == text().size()) {
    const QChar c = typed.front();
    const bool full = text().size() >= typingLimit_;
    if ((full || c == u' ' || c == u',') && overflowHandler_(c)) {
      event->accept();
      return;
    }
  }
  UserEdit([&] { QLineEdit::keyPressEvent(event); });
}

void EditControl::inputMethodEvent(QInputMethodEvent* event) {
  UserEdit([&] { QLineEdit::inputMethodEvent(event); });
}

void EditControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
      OfferPaste(QClipboard::Selection)) {
    event->accept();
    return;
  }
  UserEdit([&] { QLineEdit::mouseReleaseEvent(event); });
}

void EditControl::dropEvent(QDropEvent* event) {
  if (pasteHandler_ && event->mimeData()->hasText() && pasteHandler_(event->mimeData()->text())) {
    event->acceptProposedAction();
    return;
  }
  UserEdit([&] { QLineEdit::dropEvent(event); });
}

void EditControl::AddMenuAction(QAction* action) { menuActions_.append(action); }

// The menu runs to its end inside the user edit, so that its Paste entry is styled.
void EditControl::contextMenuEvent(QContextMenuEvent* event) {
  UserEdit([&] {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The standard Paste entry, known by the text QLineEdit gives it (its shortcut
    // follows a tab), goes through the paste handler first.
    for (QAction* entry : menu->actions()) {
      if (entry->text().section(u'\t', 0, 0) != QLineEdit::tr("&Paste")) continue;
      QObject::disconnect(entry, &QAction::triggered, nullptr, nullptr);
      QObject::connect(entry, &QAction::triggered, this, [this] {
        if (!OfferPaste(QClipboard::Clipboard)) paste();
      });
    }
    if (!menuActions_.isEmpty()) {
      menu->addSeparator();
      menu->addActions(menuActions_);
    }
    menu->exec(event->globalPos());
  });
}

}  // namespace gridmere

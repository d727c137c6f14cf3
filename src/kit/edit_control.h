// SPDX-License-Identifier: MIT
// A one-line edit control with the edit styles of a dialog template: digits only,
// upper-casing of typed letters, alignment, and a typing limit that, unlike
// QLineEdit's maximum length, never cuts a text the program sets.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QList>
#include <cstdint>
#include <functional>

namespace gridmere {

class EditControl : public QLineEdit {
 public:
  EditControl(std::uint32_t style, QWidget* parent);

  // Typing and pasting stop at limit characters; a longer text already in the control
  // stays, and can only be shortened.
  void SetTypingLimit(int limit);
  int TypingLimit() const { return typingLimit_; }

  // The width that shows the control's longest text whole under its style and font:
  // its typing limit of its widest character (a digit, or "W" in an upper-case one) in
  // the style's frame and margins. Its own width when it has no typing limit.
  int WidthForText() const;

  // Adds action to the end of the control's context menu, after the standard entries.
  void AddMenuAction(QAction* action);

  // Is offered the text of every paste (keyboard, context menu, middle button, drop)
  // before it is inserted; when it returns true it has taken the text and nothing is
  // inserted. Without a handler, or when it returns false, the text pastes as typed.
  using PasteHandler = std::function<bool(const QString& text)>;
  void SetPasteHandler(PasteHandler handler);

  // Is offered the undo key first; when it returns true it has undone something of its
  // own and the control's own undo does not run.
  using UndoHandler = std::function<bool()>;
  void SetUndoHandler(UndoHandler handler);
  // As the undo handler, for the redo key (Ctrl+Shift+Z).
  void SetRedoHandler(UndoHandler handler);

  // Is offered a character typed at the end of the control's text when the text is at
  // its typing limit, and every blank or comma typed: the form may take it on into
  // another control (true), instead of the character being dropped.
  using OverflowHandler = std::function<bool(QChar typed)>;
  void SetOverflowHandler(OverflowHandler handler);

  // Inserts text in place of the selection as typing would: styled and within the
  // typing limit.
  void InsertAsTyped(const QString& text);

 protected:
  // Keeps from screen readers the caret and selection changes of QLineEdit's own
  // focus-in, which Qt sends before the focus itself: Orca takes a caret moving in a
  // newly focused field for the focus, says only the field's text (nothing when it is
  // empty) and never its name.
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;  // middle-button paste
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;  // its Paste entry

 private:
  // Runs one user edit and then applies the style to what it inserted.
  template <class Edit>
  void UserEdit(Edit edit);
  void ApplyStyle(const QString& before, int editStart, int cursorBefore);
  // True when the paste handler took the text of clipboard mode.
  bool OfferPaste(QClipboard::Mode mode);

  bool digitsOnly_;
  bool upperCase_;
  int typingLimit_;
  QList<QAction*> menuActions_;
  PasteHandler pasteHandler_;
  UndoHandler undoHandler_;
  UndoHandler redoHandler_;
  OverflowHandler overflowHandler_;
};

}  // namespace gridmere

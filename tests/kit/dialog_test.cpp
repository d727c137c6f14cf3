// SPDX-License-Identifier: MIT
// A small template-built form: layout, commands, OK and cancel, and the exchange
// with its length rule.
#include "kit/dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/edit_control.h"
#include "message_capture.h"

namespace gridmere {
namespace {

constexpr std::uint32_t kEdit =
    kStyleChild | kStyleVisible | kStyleBorder | kStyleTabStop | kEditAutoScroll;
constexpr std::array<ControlTemplate, 7> kControls{{
    {ControlKind::Edit, 10, u"", 4, 4, 40, 13, kEdit},
    {ControlKind::Edit, 11, u"", 50, 4, 40, 13, kEdit | kEditDigitsOnly},
    {ControlKind::Edit, 12, u"", 4, 20, 40, 13, kEdit & ~kStyleVisible},
    {ControlKind::PushButton, 20, u"go", 50, 20, 40, 14,
     kStyleChild | kStyleVisible | kStyleTabStop},
    {ControlKind::RadioButton, 30, u"one", 4, 40, 30, 10,
     kStyleChild | kStyleVisible | kStyleGroup | kButtonAutoRadio},
    {ControlKind::RadioButton, 31, u"two", 40, 40, 30, 10,
     kStyleChild | kStyleVisible | kButtonAutoRadio},
    {ControlKind::Label, kNoControlId, u"label", 4, 56, 40, 8,
     kStyleChild | kStyleVisible | kStyleGroup},
}};
constexpr DialogTemplate kTemplate{u"Test form", 100, 70, kControls};

class TestForm : public Dialog {
 public:
  TestForm() : Dialog(kTemplate) {}

  std::u16string first, second, hidden;
  std::vector<int> commands;
  int reads = 0;
  std::vector<std::pair<int, std::u16string>> pastesTaken;

 protected:
  // Takes the pastes that begin with "take".
  bool PasteText(int id, std::u16string_view text) override {
    if (!text.starts_with(u"take")) return false;
    pastesTaken.emplace_back(id, std::u16string(text));
    return true;
  }
  bool HandleCommand(CommandEvent event, int id) override {
    commands.push_back(event == CommandEvent::Destroyed ? 0 : id);
    return Dialog::HandleCommand(event, id);
  }
  void ExchangeFields(FieldExchange& exchange) override {
    ++reads;
    exchange.Text(10, first, 3);
    exchange.Text(11, second, 2);
    exchange.Text(12, hidden, 4);
  }
};

QLineEdit* Edit(const Dialog& form, int id) { return qobject_cast<QLineEdit*>(form.Control(id)); }

TEST(Dialog, BuildsTheTemplateInDialogUnits) {
  TestForm form;
  ASSERT_TRUE(form.Create());
  QWidget* window = form.Window();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Test form"));
  const QFontMetrics metrics(window->font());
  const int unitX = (metrics.horizontalAdvance(
                         QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                         26 +
                     1) /
                    2;
  const int unitY = metrics.height();
  EXPECT_EQ(form.Control(11)->geometry(), QRect((50 * unitX + 2) / 4, (4 * unitY + 4) / 8,
                                                (40 * unitX + 2) / 4, (13 * unitY + 4) / 8));
  EXPECT_EQ(window->size(), QSize((100 * unitX + 2) / 4, (70 * unitY + 4) / 8));
  EXPECT_TRUE(form.Control(12)->isHidden());
  EXPECT_FALSE(form.Control(10)->isHidden());
  auto* button = qobject_cast<QPushButton*>(form.Control(20));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isDefault());
  EXPECT_FALSE(button->autoDefault());
  EXPECT_EQ(window->focusWidget(), form.Control(10));  // first tab stop
}

TEST(Dialog, ClicksArriveAsCommandsAndRadioButtonsExcludeEachOther) {
  TestForm form;
  ASSERT_TRUE(form.Create());
  form.Window()->show();
  QTest::mouseClick(form.Control(20), Qt::LeftButton);
  QTest::mouseClick(form.Control(30), Qt::LeftButton);
  QTest::mouseClick(form.Control(31), Qt::LeftButton);
  QTest::mouseClick(form.Control(31), Qt::LeftButton);
  EXPECT_EQ(form.commands, (std::vector<int>{20, 30, 31, 31}));
  EXPECT_FALSE(qobject_cast<QRadioButton*>(form.Control(30))->isChecked());
  EXPECT_TRUE(qobject_cast<QRadioButton*>(form.Control(31))->isChecked());
  form.CheckRadioButton(30);
  EXPECT_FALSE(qobject_cast<QRadioButton*>(form.Control(31))->isChecked());
}

TEST(Dialog, ReturnInAFieldDoesNotCloseTheForm) {
  TestForm form;
  ASSERT_TRUE(form.Create());
  form.Window()->show();
  QTest::keyClick(form.Control(10), Qt::Key_Return);
  EXPECT_TRUE(form.Window()->isVisible());
  EXPECT_EQ(form.commands, std::vector<int>{});
}

TEST(Dialog, CloseButtonReadsAndClosesEscapeClosesWithoutARead) {
  {
    TestForm form;
    ASSERT_TRUE(form.Create());
    form.Window()->show();
    Edit(form, 10)->setText(QStringLiteral("abc"));
    const int readsBefore = form.reads;
    form.Window()->close();  // the title bar's close button
    EXPECT_FALSE(form.Window()->isVisible());
    EXPECT_EQ(form.reads, readsBefore + 1);
    EXPECT_EQ(form.first, u"abc");
  }
  {
    TestForm form;
    ASSERT_TRUE(form.Create());
    form.Window()->show();
    const int readsBefore = form.reads;
    QTest::keyClick(form.Control(10), Qt::Key_Escape);
    EXPECT_FALSE(form.Window()->isVisible());
    EXPECT_EQ(form.reads, readsBefore);
  }
}

TEST(Dialog, ModalRunReturnsTheCloseCodeAndDestroysTheWindow) {
  TestForm form;
  QTimer::singleShot(0, [&form] { QTest::keyClick(form.Control(10), Qt::Key_Escape); });
  EXPECT_EQ(form.DoModal(), kIdCancel);
  EXPECT_EQ(form.Window(), nullptr);
  EXPECT_EQ(form.commands, (std::vector<int>{kIdCancel, 0}));  // cancel, then destruction
}

TEST(Dialog, OverLongTextStopsTheReadAndKeepsTheFormOpen) {
  MessageCapture capture;
  TestForm form;
  ASSERT_TRUE(form.Create());
  form.Window()->show();
  form.hidden = u"old";
  Edit(form, 10)->setText(QStringLiteral("ab"));
  Edit(form, 11)->setText(QStringLiteral("12345"));  // two allowed
  Edit(form, 12)->setText(QStringLiteral("new"));
  form.Window()->close();

  EXPECT_TRUE(form.Window()->isVisible());
  ASSERT_EQ(capture.boxes.size(), 1u);
  EXPECT_EQ(capture.boxes[0].text, u"Please enter no more than 2 characters.");
  EXPECT_EQ(capture.boxes[0].caption, QCoreApplication::applicationName().toStdU16String());
  EXPECT_EQ(capture.boxes[0].flags, 0x30u);
  EXPECT_EQ(capture.boxes[0].owner, form.Window());
  EXPECT_EQ(form.first, u"ab");
  EXPECT_EQ(form.second, u"12345");  // the offending field holds what was read
  EXPECT_EQ(form.hidden, u"old");    // the read stopped before this one
  EXPECT_EQ(form.Window()->focusWidget(), form.Control(11));
  EXPECT_EQ(Edit(form, 11)->selectedText(), QStringLiteral("12345"));
}

TEST(Dialog, WriteSetsTextsAndTypingLimitsHiddenFieldsIncluded) {
  TestForm form;
  ASSERT_TRUE(form.Create());
  form.first = u"xyz";
  form.hidden = u"kept";
  EXPECT_TRUE(form.WriteToControls());
  EXPECT_EQ(Edit(form, 10)->text(), QStringLiteral("xyz"));
  EXPECT_EQ(Edit(form, 12)->text(), QStringLiteral("kept"));
  EXPECT_EQ(static_cast<EditControl*>(form.Control(11))->TypingLimit(), 2);
}

TEST(Dialog, ShowAndHideKeepTheText) {
  TestForm form;
  ASSERT_TRUE(form.Create());
  Edit(form, 10)->setText(QStringLiteral("abc"));
  form.ShowControl(10, false);
  EXPECT_TRUE(form.Control(10)->isHidden());
  form.ShowControl(12, true);
  EXPECT_FALSE(form.Control(12)->isHidden());
  EXPECT_TRUE(form.ReadFromControls());
  EXPECT_EQ(form.first, u"abc");
}

TEST(Dialog, EveryPasteIsOfferedToTheFormFirst) {
  TestForm form;
  ASSERT_TRUE(form.Create());
  form.Window()->show();
  const struct {
    const char* name;
    int id;
    const char* clipboard;
    bool menu;  // the context menu's Paste entry rather than a key
    QKeyCombination key;
    const char* text;  // what the control shows afterwards
    bool taken;
  } cases[] = {
      {"Ctrl+V taken", 10, "take this", false, Qt::ControlModifier | Qt::Key_V, "", true},
      {"Shift+Insert taken", 11, "take 12", false, Qt::ShiftModifier | Qt::Key_Insert, "", true},
      {"menu Paste taken", 10, "take it", true, {}, "", true},
      {"Ctrl+V as usual", 11, "12x", false, Qt::ControlModifier | Qt::Key_V, "", false},
      {"Ctrl+V as usual, styled", 11, "42", false, Qt::ControlModifier | Qt::Key_V, "42", false},
      {"menu Paste as usual", 10, "abc", true, {}, "abc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form.pastesTaken.clear();
    Edit(form, c.id)->clear();
    QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
    if (c.menu) {
      QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (QAction* entry : menu->actions()) {
          if (entry->text().startsWith(QStringLiteral("&Paste"))) entry->trigger();
        }
        menu->close();
      });
      QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                              form.Control(c.id)->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(form.Control(c.id), &event);
    } else {
      QTest::keyClick(form.Control(c.id), c.key.key(), c.key.keyboardModifiers());
    }
    EXPECT_EQ(Edit(form, c.id)->text(), QString::fromLatin1(c.text));
    ASSERT_EQ(form.pastesTaken.size(), c.taken ? 1u : 0u);
    if (c.taken) {
      EXPECT_EQ(form.pastesTaken[0].first, c.id);
      EXPECT_EQ(QString::fromStdU16String(form.pastesTaken[0].second),
                QString::fromLatin1(c.clipboard));
    }
  }
}

}  // namespace
}  // namespace gridmere

// SPDX-License-Identifier: MIT
// The edit styles on a real QLineEdit, driven by typed keys and pastes.
#include "kit/edit_control.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "kit/dialog_template.h"

namespace gridmere {
namespace {

struct TypingCase {
  std::uint32_t style;
  int limit;
  const char* before;  // set as the program sets texts
  const char* typed;
  const char* expected;
};

TEST(EditControl, TypedTextFollowsTheStyle) {
  const TypingCase cases[] = {
      {kEditUpperCase, 2, "", "tq", "TQ"},
      {kEditUpperCase, 2, "", "t1q", "T1"},  // limit stops the third key
      {kEditDigitsOnly, 5, "", "1a2-3.4 5", "12345"},
      {kEditDigitsOnly, 3, "", "12345", "123"},
      {0, 6, "", "12.5x,789", "12.5x,"},
      {0, 2, "abcd", "e", "abcd"},  // a longer text set by the program stays, typing is refused
  };
  for (const TypingCase& c : cases) {
    EditControl edit(c.style, nullptr);
    edit.setText(QString::fromUtf8(c.before));
    edit.SetTypingLimit(c.limit);
    edit.show();
    QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.expected)) << "typed " << c.typed;
  }
}

TEST(EditControl, UpperCasesLettersBeyondAscii) {
  EditControl edit(kEditUpperCase, nullptr);
  edit.show();
  QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_Eacute, QStringLiteral("\u00e9"),
                      Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_ssharp, QStringLiteral("\u00df"),
                      Qt::NoModifier);
  EXPECT_EQ(edit.text(), QStringLiteral("\u00c9\u00df"));  // one unit each: no "SS"
}

TEST(EditControl, ProgramSetTextIsNeverCutOrChanged) {
  EditControl edit(kEditDigitsOnly | kEditUpperCase, nullptr);
  edit.SetTypingLimit(2);
  edit.setText(QStringLiteral("abc12"));
  EXPECT_EQ(edit.text(), QStringLiteral("abc12"));
}

TEST(EditControl, OverLongTextCanBeShortened) {
  EditControl edit(0, nullptr);
  edit.setText(QStringLiteral("abcd"));
  edit.SetTypingLimit(2);
  edit.show();
  edit.end(false);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), QStringLiteral("abc"));
}

TEST(EditControl, TypingAtTheStartUpperCasesTheTypedLetter) {
  EditControl edit(kEditUpperCase, nullptr);
  edit.setText(QStringLiteral("a"));
  edit.show();
  edit.home(false);
  QTest::keyClicks(&edit, QStringLiteral("b"));
  EXPECT_EQ(edit.text(), QStringLiteral("Ba"));
}

TEST(EditControl, PastedTextFollowsTheStyle) {
  struct PasteCase {
    std::uint32_t style;
    const char* pasted;
    const char* expected;
  } const cases[] = {
      {kEditDigitsOnly, "12a4", ""},          // a digits-only control refuses the whole paste
      {kEditDigitsOnly, "1234567", "12345"},  // cut to the limit
      {kEditUpperCase, "nt", "NT"},
  };
  for (const PasteCase& c : cases) {
    EditControl edit(c.style, nullptr);
    edit.SetTypingLimit(5);
    edit.show();
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.expected)) << "pasted " << c.pasted;
  }
}

TEST(EditControl, PasteOverASelectionReplacesIt) {
  EditControl edit(kEditDigitsOnly, nullptr);
  edit.setText(QStringLiteral("12345"));
  edit.SetTypingLimit(5);
  edit.show();
  edit.selectAll();
  QApplication::clipboard()->setText(QStringLiteral("9876543"));
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit.text(), QStringLiteral("98765"));
}

}  // namespace
}  // namespace gridmere

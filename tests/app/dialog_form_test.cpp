// SPDX-License-Identifier: MIT
// The conversion form on real widgets: start state, typing, display-format
// switches, both conversion commands with their messages, OK and cancel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/coordinate_dlg.h"
#include "app/gridmere_icon.h"
#include "form/commands.h"
#include "form/latlong_fields.h"
#include "gridmere/version.h"
#include "message_capture.h"

namespace gridmere {
namespace {

using Texts = std::vector<std::pair<int, const char16_t*>>;

constexpr int kAngleFieldIds[] = {kIdLonDegrees,        kIdLonMinutes,        kIdLonSeconds,
                                  kIdLonHemisphere,     kIdLatDegrees,        kIdLatMinutes,
                                  kIdLatSeconds,        kIdLatHemisphere,     kIdLonDecimalMinutes,
                                  kIdLatDecimalMinutes, kIdLatDecimalDegrees, kIdLonDecimalDegrees};

// Angle fields shown per display format; all others of kAngleFieldIds are hidden.
std::vector<int> VisibleAngleFields(DisplayFormat format) {
  switch (format) {
    case DisplayFormat::FormatDegMinSec:
      return {kIdLonDegrees, kIdLonMinutes, kIdLonSeconds, kIdLonHemisphere,
              kIdLatDegrees, kIdLatMinutes, kIdLatSeconds, kIdLatHemisphere};
    case DisplayFormat::FormatDegMin:
      return {kIdLonDegrees, kIdLonDecimalMinutes, kIdLonHemisphere,
              kIdLatDegrees, kIdLatDecimalMinutes, kIdLatHemisphere};
    case DisplayFormat::FormatDecimal:
      break;
  }
  return {kIdLonDecimalDegrees, kIdLonHemisphere, kIdLatDecimalDegrees, kIdLatHemisphere};
}

class FormTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form.Create());
    form.Window()->show();
  }

  QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(form.Control(id)); }
  std::u16string Text(int id) const { return Edit(id)->text().toStdU16String(); }

  // Sets texts as the program would, bypassing the typing rules.
  void Set(const Texts& texts) {
    for (const auto& [id, text] : texts) Edit(id)->setText(QString::fromStdU16String(text));
  }

  void Click(int id) { QTest::mouseClick(form.Control(id), Qt::LeftButton); }

  // The window's child in the notification role, as screen readers see it, or null.
  QAccessibleInterface* NotificationChild() const {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.Window());
    for (int i = 0; i < window->childCount(); ++i) {
      if (window->child(i)->role() == QAccessible::Notification) return window->child(i);
    }
    return nullptr;
  }

  // The text of the notification that screen readers were last given; empty when none
  // is shown.
  QString Notification() const {
    QAccessibleInterface* notice = NotificationChild();
    return notice != nullptr && !notice->state().invisible ? notice->text(QAccessible::Name)
                                                           : QString();
  }

  // Every control's text, as FormFields.
  FormFields Controls() const {
    FormFields controls;
    for (const FieldBinding& binding : kFieldBindings)
      controls.*binding.field = Text(binding.controlId);
    return controls;
  }

  void ExpectVisibleFieldsOf(DisplayFormat format) const {
    const std::vector<int> visible = VisibleAngleFields(format);
    for (int id : kAngleFieldIds) {
      const bool shown = std::find(visible.begin(), visible.end(), id) != visible.end();
      EXPECT_EQ(form.Control(id)->isVisible(), shown) << "control " << id;
    }
  }

  MessageCapture capture;
  CCoordinateDlg form;
};

TEST_F(FormTest, StartsEmptyInDegMinSecWithTheFocusInTheGridLetters) {
  EXPECT_EQ(Controls(), FormFields{});
  EXPECT_EQ(form.CurrentFormat(), DisplayFormat::FormatDegMinSec);
  EXPECT_TRUE(qobject_cast<QRadioButton*>(form.Control(kIdFormatDegMinSec))->isChecked());
  EXPECT_FALSE(qobject_cast<QRadioButton*>(form.Control(kIdFormatDegMin))->isChecked());
  EXPECT_FALSE(qobject_cast<QRadioButton*>(form.Control(kIdFormatDecimal))->isChecked());
  ExpectVisibleFieldsOf(DisplayFormat::FormatDegMinSec);
  EXPECT_EQ(form.Window()->focusWidget(), form.Control(kIdGridLetters));
  EXPECT_EQ(form.Window()->windowTitle(), QStringLiteral("Gridmere"));

  const QList<QSize> iconSizes = form.Window()->windowIcon().availableSizes();
  EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));
  EXPECT_TRUE(iconSizes.contains(QSize(16, 16)));

  const QRect area = form.Window()->screen()->availableGeometry();
  // Centred before the window manager added its frame: off by at most the frame.
  const QRect frame = form.Window()->frameGeometry();
  const QPoint offset = frame.center() - area.center();
  EXPECT_LE(std::abs(offset.x()), frame.width() - form.Window()->width() + 1);
  EXPECT_LE(std::abs(offset.y()), frame.height() - form.Window()->height() + 1);
  EXPECT_TRUE(capture.boxes.empty());
}

TEST_F(FormTest, TypingFollowsEachFieldsStyleAndLimit) {
  struct TypingCase {
    DisplayFormat format;  // shows the field
    int id;
    const char* typed;
    const char16_t* expected;
  } const cases[] = {
      {DisplayFormat::FormatDegMinSec, kIdGridLetters, "tq9", u"TQ"},
      {DisplayFormat::FormatDegMinSec, kIdGridEasting, "12a3456", u"12345"},
      {DisplayFormat::FormatDegMinSec, kIdGridNorthing, "9.87-6543", u"98765"},
      {DisplayFormat::FormatDegMinSec, kIdLonDegrees, "1w2345", u"123"},
      {DisplayFormat::FormatDegMinSec, kIdLonMinutes, "5:67", u"56"},
      {DisplayFormat::FormatDegMinSec, kIdLonSeconds, "12.3456x", u"12.345"},
      {DisplayFormat::FormatDegMinSec, kIdLonHemisphere, "we", u"W"},
      {DisplayFormat::FormatDegMinSec, kIdLatDegrees, "5x23", u"52"},
      {DisplayFormat::FormatDegMinSec, kIdLatMinutes, "0 59", u"05"},
      {DisplayFormat::FormatDegMinSec, kIdLatSeconds, "ab,cdefg", u"ab,cde"},
      {DisplayFormat::FormatDegMinSec, kIdLatHemisphere, "sn", u"S"},
      {DisplayFormat::FormatDegMin, kIdLonDecimalMinutes, "12.3456789012345", u"12.345678901"},
      {DisplayFormat::FormatDegMin, kIdLatDecimalMinutes, "x1234567890123", u"x12345678901"},
      {DisplayFormat::FormatDecimal, kIdLatDecimalDegrees, "52.12345678901234", u"52.1234567890"},
      {DisplayFormat::FormatDecimal, kIdLonDecimalDegrees, "1.7160384187123456", u"1.716038418712"},
  };
  for (const TypingCase& c : cases) {
    Click(FormatButton(c.format));
    Edit(c.id)->clear();
    QTest::keyClicks(Edit(c.id), QString::fromLatin1(c.typed));
    EXPECT_EQ(Text(c.id), c.expected) << "control " << c.id;
  }
}

struct SwitchCase {
  const char* name;
  DisplayFormat start;
  Texts typed;
  DisplayFormat target;
  Texts expected;  // texts the switch must leave, beyond matching the field model
};

TEST_F(FormTest, FormatSwitchesRewriteWhatParsesAndShowTheFieldsOfTheNewFormat) {
  const SwitchCase cases[] = {
      {"empty form", DisplayFormat::FormatDegMinSec, {}, DisplayFormat::FormatDecimal, {}},
      {"empty form, back", DisplayFormat::FormatDecimal, {}, DisplayFormat::FormatDegMin, {}},
      {"latitude parses, longitude does not",
       DisplayFormat::FormatDegMinSec,
       {{kIdLatDegrees, u"52"},
        {kIdLatMinutes, u"3"},
        {kIdLatSeconds, u"5.5"},
        {kIdLatHemisphere, u"N"},
        {kIdLonDegrees, u"200"},
        {kIdLonHemisphere, u"W"}},
       DisplayFormat::FormatDecimal,
       {{kIdLatHemisphere, u"N"},
        {kIdLatDecimalDegrees, u"52.0515277778"},
        {kIdLatDecimalMinutes, u"3.0916667"},
        {kIdLatMinutes, u"03"},
        {kIdLonDegrees, u"200"},
        {kIdLonHemisphere, u"W"},
        {kIdLonDecimalDegrees, u""}}},
      {"longitude parses, latitude does not",
       DisplayFormat::FormatDegMinSec,
       {{kIdLatDegrees, u"95"},
        {kIdLatHemisphere, u"S"},
        {kIdLonDegrees, u"1"},
        {kIdLonMinutes, u"42"},
        {kIdLonSeconds, u"57.738"},
        {kIdLonHemisphere, u"E"}},
       DisplayFormat::FormatDegMin,
       {{kIdLonHemisphere, u"E"},
        {kIdLonDegrees, u"001"},
        {kIdLatDegrees, u"95"},
        {kIdLatHemisphere, u"S"},
        {kIdLatDecimalMinutes, u""}}},
      // A hemisphere that is no letter of its axis gives no direction: the axis does not
      // read, stays as typed, and the new format's own fields are emptied.
      {"a longitude without its hemisphere",
       DisplayFormat::FormatDegMinSec,
       {{kIdLatDegrees, u"51"},
        {kIdLatMinutes, u"30"},
        {kIdLatSeconds, u"2.52"},
        {kIdLatHemisphere, u"N"},
        {kIdLonDegrees, u"0"},
        {kIdLonMinutes, u"7"},
        {kIdLonSeconds, u"28.56"},
        {kIdLonDecimalDegrees, u"9.9"},
        {kIdLonHemisphere, u""}},
       DisplayFormat::FormatDecimal,
       {{kIdLatDecimalDegrees, u"51.5007000000"},
        {kIdLonHemisphere, u""},
        {kIdLonSeconds, u"28.56"},
        {kIdLonDecimalDegrees, u""}}},
      {"a longitude with the letter Q",
       DisplayFormat::FormatDegMinSec,
       {{kIdLonDegrees, u"0"},
        {kIdLonMinutes, u"7"},
        {kIdLonSeconds, u"28.56"},
        {kIdLonHemisphere, u"Q"}},
       DisplayFormat::FormatDecimal,
       {{kIdLonHemisphere, u"Q"}, {kIdLonDecimalDegrees, u""}}},
      {"same format normalises",
       DisplayFormat::FormatDegMinSec,
       {{kIdLatDegrees, u"52"},
        {kIdLatMinutes, u"3"},
        {kIdLatSeconds, u"5.5"},
        {kIdLatHemisphere, u"S"}},
       DisplayFormat::FormatDegMinSec,
       {{kIdLatMinutes, u"03"}, {kIdLatSeconds, u"5.500"}, {kIdLatHemisphere, u"S"}}},
      {"from decimal degrees",
       DisplayFormat::FormatDecimal,
       {{kIdLatDecimalDegrees, u"52.6579766021"},
        {kIdLatHemisphere, u"N"},
        {kIdLonDecimalDegrees, u"1.7160384187"},
        {kIdLonHemisphere, u"W"}},
       DisplayFormat::FormatDegMinSec,
       {{kIdLatDegrees, u"52"},
        {kIdLatMinutes, u"39"},
        {kIdLonDegrees, u"001"},
        {kIdLonMinutes, u"42"},
        {kIdLonHemisphere, u"W"}}},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Set({{kIdGridLetters, u""}});
    for (const FieldBinding& binding : kFieldBindings) Edit(binding.controlId)->clear();
    Click(FormatButton(c.start));
    Set(c.typed);

    FormFields expected = Controls();
    DisplayFormat format = c.start;
    SwitchDisplayFormat(expected, format, c.target);

    Click(FormatButton(c.target));
    EXPECT_EQ(Controls(), expected);
    for (const auto& [id, text] : c.expected) EXPECT_EQ(Text(id), text) << "control " << id;
    EXPECT_EQ(form.CurrentFormat(), c.target);
    ExpectVisibleFieldsOf(c.target);
  }
  EXPECT_TRUE(capture.boxes.empty());
}

// The visibility changes of the angle fields, in the order they happen.
class VisibilityLog : public QObject {
 public:
  explicit VisibilityLog(const CCoordinateDlg& form) {
    for (const int id : kAngleFieldIds) {
      form.Control(id)->installEventFilter(this);
      ids_[form.Control(id)] = id;
    }
  }
  std::vector<std::pair<bool, int>> changes;  // shown, id

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
      changes.emplace_back(event->type() == QEvent::Show, ids_[watched]);
    return false;
  }

 private:
  std::map<QObject*, int> ids_;
};

// The template's order: for each format the fields hidden, then those shown.
TEST_F(FormTest, FormatSwitchesHideThenShowTheFieldsInTheTemplatesOrder) {
  const struct {
    DisplayFormat format;
    std::vector<int> hidden;
    std::vector<int> shown;
  } orders[] = {
      {DisplayFormat::FormatDegMinSec,
       {kIdLonDecimalMinutes, kIdLonDecimalDegrees, kIdLatDecimalMinutes, kIdLatDecimalDegrees},
       {kIdLonDegrees, kIdLonMinutes, kIdLonSeconds, kIdLatDegrees, kIdLatMinutes, kIdLatSeconds}},
      {DisplayFormat::FormatDegMin,
       {kIdLonMinutes, kIdLonSeconds, kIdLatMinutes, kIdLatSeconds, kIdLonDecimalDegrees,
        kIdLatDecimalDegrees},
       {kIdLonDegrees, kIdLonDecimalMinutes, kIdLatDegrees, kIdLatDecimalMinutes}},
      {DisplayFormat::FormatDecimal,
       {kIdLonDegrees, kIdLonMinutes, kIdLonSeconds, kIdLonDecimalMinutes, kIdLatDegrees,
        kIdLatMinutes, kIdLatSeconds, kIdLatDecimalMinutes},
       {kIdLonDecimalDegrees, kIdLatDecimalDegrees}},
  };
  for (const auto& from : orders) {
    for (const auto& to : orders) {
      Click(FormatButton(from.format));
      const std::vector<int> before = VisibleAngleFields(from.format);
      const auto wasVisible = [&](int id) {
        return std::find(before.begin(), before.end(), id) != before.end();
      };
      std::vector<std::pair<bool, int>> expected;
      for (const int id : to.hidden) {
        if (wasVisible(id)) expected.emplace_back(false, id);
      }
      for (const int id : to.shown) {
        if (!wasVisible(id)) expected.emplace_back(true, id);
      }
      VisibilityLog log(form);
      Click(FormatButton(to.format));
      EXPECT_EQ(log.changes, expected)
          << static_cast<int>(from.format) << " to " << static_cast<int>(to.format);
    }
  }
}

const Texts kLondonGateway = {{kIdLatDegrees, u"52"},     {kIdLatMinutes, u"39"},
                              {kIdLatSeconds, u"28.716"}, {kIdLatHemisphere, u"N"},
                              {kIdLonDegrees, u"1"},      {kIdLonMinutes, u"42"},
                              {kIdLonSeconds, u"57.738"}, {kIdLonHemisphere, u"E"}};

TEST_F(FormTest, ToGridRefFillsTheGridReferenceAndLeavesTheRestAsTyped) {
  Set(kLondonGateway);
  Set({{kIdGridLetters, u"ZZ"},
       {kIdGridEasting, u"9"},
       {kIdGridNorthing, u"x"}});  // overwritten, whatever they hold
  FormFields expected = Controls();
  expected.gridLetters = u"TG";
  expected.gridEasting = u"51409";
  expected.gridNorthing = u"13177";

  Click(kIdToGridRef);
  EXPECT_TRUE(capture.boxes.empty());
  EXPECT_EQ(Controls(), expected);  // "1" keeps its missing zeros
}

TEST_F(FormTest, ToLatLongFillsEveryLatitudeAndLongitudeField) {
  Set({{kIdGridLetters, u"tg"},
       {kIdGridEasting, u"51409"},
       {kIdGridNorthing, u"13177"},
       {kIdLatHemisphere, u"x"},
       {kIdLonDegrees, u"abc"}});
  FormFields expected = Controls();
  Status error{};
  ASSERT_TRUE(ToLatLong(expected, error));

  Click(kIdToLatLong);
  EXPECT_TRUE(capture.boxes.empty());
  EXPECT_EQ(Controls(), expected);
  EXPECT_EQ(Text(kIdGridLetters), u"TG");  // cleaned
  EXPECT_EQ(Text(kIdLatSeconds), u"28.716");
  EXPECT_EQ(Text(kIdLonDecimalDegrees), u"1.7160384187");  // hidden fields too
  EXPECT_EQ(form.CurrentFormat(), DisplayFormat::FormatDegMinSec);
}

// A position typed half-way over an earlier result is never converted as if the old
// result's other format held it.
TEST_F(FormTest, AFormatSwitchNeverShowsAnEarlierPositionAsTyped) {
  Set({{kIdGridLetters, u"TG"}, {kIdGridEasting, u"51409"}, {kIdGridNorthing, u"13177"}});
  Click(kIdToLatLong);
  // The minutes and seconds cleared and new degrees typed: the latitude no longer
  // reads, so the decimal minutes of the earlier answer must not show beside it.
  Set({{kIdLatDegrees, u"53"}, {kIdLatMinutes, u""}, {kIdLatSeconds, u""}});
  Click(kIdFormatDegMin);
  EXPECT_EQ(Text(kIdLatDecimalMinutes), u"");
  EXPECT_EQ(Text(kIdLatDegrees), u"53");
  EXPECT_EQ(Text(kIdLonDecimalMinutes), u"42.9623000");  // the longitude still reads
  Click(kIdToGridRef);
  ASSERT_EQ(capture.boxes.size(), 1u);
  EXPECT_EQ(capture.boxes[0].text, u"Invalid latitude entered");

  // Whichever fields hold text: a latitude without its letter reads as none.
  capture.boxes.clear();
  Set({{kIdLatDegrees, u"51"}, {kIdLatDecimalMinutes, u"30"}, {kIdLatHemisphere, u""}});
  Click(kIdFormatDecimal);
  EXPECT_EQ(Text(kIdLatDecimalDegrees), u"");
  EXPECT_EQ(Text(kIdLonDecimalDegrees), u"1.7160383333");
  EXPECT_TRUE(capture.boxes.empty());
}

struct FailureCase {
  Texts typed;
  int button;
  const char16_t* message;
};

TEST_F(FormTest, EachFailureShowsOneMessageAndEmptiesTheOtherSide) {
  const FailureCase cases[] = {
      {{}, kIdToGridRef, u"Latitude direction must be 'N' or 'S'"},
      {{{kIdLatDegrees, u"52"}, {kIdLatHemisphere, u"n"}, {kIdLonHemisphere, u"E"}},
       kIdToGridRef,
       u"Latitude direction must be 'N' or 'S'"},
      {{{kIdLatHemisphere, u"N"}, {kIdLonHemisphere, u"e"}},
       kIdToGridRef,
       u"Longitude direction must be 'W' or 'E'"},
      {{{kIdLatHemisphere, u"N"}, {kIdLonHemisphere, u"E"}},
       kIdToGridRef,
       u"Invalid latitude entered"},
      {{{kIdLatDegrees, u"52"},
        {kIdLatMinutes, u"39"},
        {kIdLatSeconds, u"28.716"},
        {kIdLatHemisphere, u"N"},
        {kIdLonDegrees, u"181"},
        {kIdLonHemisphere, u"E"}},
       kIdToGridRef,
       u"Invalid longitude entered"},
      {{{kIdLatDegrees, u"40"},
        {kIdLatMinutes, u"0"},
        {kIdLatSeconds, u"0"},
        {kIdLatHemisphere, u"N"},
        {kIdLonDegrees, u"10"},
        {kIdLonMinutes, u"0"},
        {kIdLonSeconds, u"0"},
        {kIdLonHemisphere, u"W"},
        {kIdGridLetters, u"SV"},
        {kIdGridEasting, u"1"}},
       kIdToGridRef,
       u"Position outside OS grid range"},
      {{}, kIdToLatLong, u"Invalid OS grid letters"},
      {{{kIdGridLetters, u"ti"}, {kIdGridEasting, u"51409"}, {kIdGridNorthing, u"13177"}},
       kIdToLatLong,
       u"Invalid OS grid letters"},
      {{{kIdGridLetters, u"tg"}, {kIdGridEasting, u"-5"}, {kIdGridNorthing, u"13177"}},
       kIdToLatLong,
       u"Bad OS grid reference"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(std::string(c.message, c.message + std::char_traits<char16_t>::length(c.message)));
    for (const FieldBinding& binding : kFieldBindings) Edit(binding.controlId)->clear();
    Set(c.typed);
    const FormFields before = Controls();
    capture.boxes.clear();

    Click(c.button);
    ASSERT_EQ(capture.boxes.size(), 1u);
    EXPECT_EQ(capture.boxes[0].text, c.message);
    EXPECT_EQ(capture.boxes[0].caption, u"Invalid Entry");
    EXPECT_EQ(capture.boxes[0].flags, 0x30u);
    EXPECT_EQ(capture.boxes[0].owner, form.Window());
    // What was typed stays as typed (lower-case "tg" is not written back cleaned); the
    // other side, which can hold no answer to it, is emptied.
    FormFields expected = before;
    for (const FieldBinding& binding : kFieldBindings) {
      const int id = binding.controlId;
      const bool grid = id == kIdGridLetters || id == kIdGridEasting || id == kIdGridNorthing;
      if (grid == (c.button == kIdToGridRef)) {
        (expected.*binding.field).clear();
      }
    }
    EXPECT_EQ(Controls(), expected);
    EXPECT_EQ(form.CurrentFormat(), DisplayFormat::FormatDegMinSec);
  }
}

TEST_F(FormTest, TheBoxGivesTheReasonUnderTheFormsMessage) {
  const struct {
    Texts typed;
    int button;
    const char16_t* message;
    const char16_t* reason;
    int format = kIdFormatDegMinSec;  // the format button clicked first
  } cases[] = {
      {{{kIdGridLetters, u"TG"}, {kIdGridEasting, u"514"}, {kIdGridNorthing, u"1317"}},
       kIdToLatLong,
       u"Bad OS grid reference",
       u"the easting and northing need the same number of digits"},
      // Dublin, on the National Grid's rectangle but not its land.
      {{{kIdLatDegrees, u"53"},
        {kIdLatMinutes, u"20"},
        {kIdLatSeconds, u"59"},
        {kIdLatHemisphere, u"N"},
        {kIdLonDegrees, u"6"},
        {kIdLonMinutes, u"15"},
        {kIdLonSeconds, u"37"},
        {kIdLonHemisphere, u"W"}},
       kIdToGridRef,
       u"Position outside OS grid range",
       u"in Ireland, where the Irish Grid holds"},
      {{{kIdGridLetters, u"NW"}, {kIdGridEasting, u"46241"}, {kIdGridNorthing, u"29560"}},
       kIdToLatLong,
       u"Bad OS grid reference",
       u"in Ireland, where the Irish Grid holds"},
      {{}, kIdToLatLong, u"Invalid OS grid letters", u""},
      // The number at fault in an angle, in the format shown.
      {{{kIdLatDegrees, u"52"},
        {kIdLatMinutes, u"75"},
        {kIdLatSeconds, u"10"},
        {kIdLatHemisphere, u"N"},
        {kIdLonDegrees, u"1"},
        {kIdLonMinutes, u"0"},
        {kIdLonSeconds, u"0"},
        {kIdLonHemisphere, u"E"}},
       kIdToGridRef,
       u"Invalid latitude entered",
       u"minutes must be below 60"},
      {{{kIdLatDecimalDegrees, u"52.5"},
        {kIdLatHemisphere, u"N"},
        {kIdLonDecimalDegrees, u"180.5"},
        {kIdLonHemisphere, u"W"}},
       kIdToGridRef,
       u"Invalid longitude entered",
       u"degrees must be 180 or less",
       kIdFormatDecimal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.message, c.message + std::char_traits<char16_t>::length(c.message)));
    for (const FieldBinding& binding : kFieldBindings) Edit(binding.controlId)->clear();
    Click(c.format);
    Set(c.typed);
    capture.boxes.clear();
    Click(c.button);
    ASSERT_EQ(capture.boxes.size(), 1u);
    EXPECT_EQ(capture.boxes[0].text, c.message);
    EXPECT_EQ(capture.boxes[0].informative, c.reason);
  }
}

TEST_F(FormTest, ARefusalTakesTheEarlierAnswerAndItsNotificationAway) {
  QApplication::setActiveWindow(form.Window());
  Set({{kIdLatDegrees, u"50"},
       {kIdLatMinutes, u"0"},
       {kIdLatSeconds, u"0"},
       {kIdLatHemisphere, u"N"},
       {kIdLonDegrees, u"0"},
       {kIdLonMinutes, u"0"},
       {kIdLonSeconds, u"0"},
       {kIdLonHemisphere, u"W"}});
  form.Control(kIdLatSeconds)->setFocus();
  QTest::keyClick(form.Control(kIdLatSeconds), Qt::Key_Return);
  ASSERT_EQ(Text(kIdGridLetters) + u" " + Text(kIdGridEasting) + u" " + Text(kIdGridNorthing),
            u"TV 43429 13009");
  EXPECT_EQ(Notification(), u"TV 43429 13009"_qs);
  Set({{kIdLatDegrees, u"49"}});
  QTest::keyClick(form.Control(kIdLatSeconds), Qt::Key_Return);
  ASSERT_EQ(capture.boxes.size(), 1u);
  EXPECT_EQ(capture.boxes[0].text, u"Position outside OS grid range");
  EXPECT_EQ(Text(kIdGridLetters) + Text(kIdGridEasting) + Text(kIdGridNorthing), u"");
  EXPECT_EQ(Notification(), QString());
  EXPECT_EQ(Text(kIdLatDegrees), u"49");  // as typed
}

TEST_F(FormTest, AReferenceTypedIntoTheLettersGoesOnIntoTheDigits) {
  const struct {
    const char* typed;
    const char16_t* letters;
    const char16_t* easting;
    const char16_t* northing;
  } cases[] = {
      {"TG5140913177", u"TG", u"51409", u"13177"},
      {"tg 514 131", u"TG", u"514", u"131"},
      {"TQ 30270,79641", u"TQ", u"30270", u"79641"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Set({{kIdGridLetters, u""}, {kIdGridEasting, u"99999"}, {kIdGridNorthing, u"99999"}});
    QApplication::setActiveWindow(form.Window());
    form.Control(kIdGridLetters)->setFocus();
    // Each key to the field that has the focus, as a keyboard sends it.
    for (const char key : std::string_view(c.typed)) {
      QTest::keyClicks(QApplication::focusWidget(), QString(QChar::fromLatin1(key)));
    }
    EXPECT_EQ(Text(kIdGridLetters), c.letters);
    EXPECT_EQ(Text(kIdGridEasting), c.easting);
    EXPECT_EQ(Text(kIdGridNorthing), c.northing);
  }
  // Enter converts what was typed, not the square's corner.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Text(kIdLatDegrees) + u":" + Text(kIdLatMinutes) + u":" + Text(kIdLatSeconds),
            u"51:30:2.529");
  EXPECT_TRUE(capture.boxes.empty());
}

TEST_F(FormTest, APastedReferenceThatDoesNotReadIsRefusedWhole) {
  const struct {
    const char16_t* pasted;
    const char16_t* message;
    const char16_t* reason;
  } cases[] = {
      {u"TG 51409 1317", u"Bad OS grid reference",
       u"the easting and northing need the same number of digits"},
      {u"TG 51409 13177 extra", u"Bad OS grid reference",
       u"the easting and northing must be digits"},
      {u"TG-51409-13177", u"Invalid OS grid letters", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pasted, c.pasted + std::char_traits<char16_t>::length(c.pasted)));
    Set({{kIdGridLetters, u"TQ"}, {kIdGridEasting, u"30270"}, {kIdGridNorthing, u"79641"}});
    const FormFields before = Controls();
    capture.boxes.clear();
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(c.pasted));
    form.Control(kIdGridLetters)->setFocus();
    qobject_cast<QLineEdit*>(form.Control(kIdGridLetters))->selectAll();
    QTest::keySequence(form.Control(kIdGridLetters), QKeySequence::Paste);
    ASSERT_EQ(capture.boxes.size(), 1u);
    EXPECT_EQ(capture.boxes[0].text, c.message);
    EXPECT_EQ(capture.boxes[0].informative, c.reason);
    EXPECT_EQ(Controls(), before);
  }
}

TEST_F(FormTest, TheWindowIsFixedInSizeWithNoMaximise) {
  const Qt::WindowFlags flags = form.Window()->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(form.Window()->minimumSize(), form.Window()->maximumSize());
}

// The ids Tab visits from the grid letters until it comes back to them.
std::vector<int> TabCycle(const CCoordinateDlg& form) {
  std::vector<int> visited;
  form.Control(kIdGridLetters)->setFocus();
  do {
    visited.push_back(form.FocusedControl());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  } while (form.FocusedControl() != kIdGridLetters && visited.size() < 40);
  return visited;
}

TEST_F(FormTest, TabFollowsTheScreenRowByRowThenButtonsThenRadioButtons) {
  const struct {
    DisplayFormat format;
    std::vector<int> order;
  } cases[] = {
      {DisplayFormat::FormatDegMinSec,
       {kIdGridLetters, kIdGridEasting, kIdGridNorthing, kIdLonDegrees, kIdLonMinutes,
        kIdLonSeconds, kIdLonHemisphere, kIdLatDegrees, kIdLatMinutes, kIdLatSeconds,
        kIdLatHemisphere, kIdToLatLong, kIdToGridRef, kIdFormatDegMinSec}},
      {DisplayFormat::FormatDegMin,
       {kIdGridLetters, kIdGridEasting, kIdGridNorthing, kIdLonDegrees, kIdLonDecimalMinutes,
        kIdLonHemisphere, kIdLatDegrees, kIdLatDecimalMinutes, kIdLatHemisphere, kIdToLatLong,
        kIdToGridRef, kIdFormatDegMin}},
      {DisplayFormat::FormatDecimal,
       {kIdGridLetters, kIdGridEasting, kIdGridNorthing, kIdLonDecimalDegrees, kIdLonHemisphere,
        kIdLatDecimalDegrees, kIdLatHemisphere, kIdToLatLong, kIdToGridRef, kIdFormatDecimal}},
  };
  QApplication::setActiveWindow(form.Window());
  for (const auto& c : cases) {
    Click(FormatButton(c.format));
    EXPECT_EQ(TabCycle(form), c.order) << static_cast<int>(c.format);
  }
}

// The format group is one Tab stop, its checked button, both ways; the arrow keys move
// the check, and so the format, wrapping round.
TEST_F(FormTest, TabReachesTheCheckedFormatAndTheArrowsMoveTheCheck) {
  QApplication::setActiveWindow(form.Window());
  for (const DisplayFormat format : {DisplayFormat::FormatDecimal, DisplayFormat::FormatDegMin,
                                     DisplayFormat::FormatDegMinSec}) {
    Click(FormatButton(format));
    form.Control(kIdToGridRef)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form.FocusedControl(), FormatButton(format));
    form.Control(kIdGridLetters)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(form.FocusedControl(), FormatButton(format));
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  EXPECT_EQ(form.CurrentFormat(), DisplayFormat::FormatDegMin);
  EXPECT_EQ(form.FocusedControl(), kIdFormatDegMin);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_EQ(form.CurrentFormat(), DisplayFormat::FormatDecimal);  // round to the first
  EXPECT_TRUE(qobject_cast<QRadioButton*>(form.Control(kIdFormatDecimal))->isChecked());
  ExpectVisibleFieldsOf(DisplayFormat::FormatDecimal);
}

TEST_F(FormTest, EnterRunsTheCommandOfItsFieldOrPressesItsButtonAndNeverCloses) {
  const Texts reference = {
      {kIdGridLetters, u"TG"}, {kIdGridEasting, u"51409"}, {kIdGridNorthing, u"13177"}};
  const struct {
    const char* name;
    Texts typed;
    int focus;
    Qt::Key key;
    int changed;  // a control the command fills
    const char16_t* text;
  } cases[] = {
      {"Enter in the grid letters", reference, kIdGridLetters, Qt::Key_Return, kIdLatSeconds,
       u"28.716"},
      {"keypad Enter in the northing", reference, kIdGridNorthing, Qt::Key_Enter, kIdLonDegrees,
       u"001"},
      {"Enter in a latitude field", kLondonGateway, kIdLatSeconds, Qt::Key_Return, kIdGridEasting,
       u"51409"},
      {"Enter in a longitude hemisphere", kLondonGateway, kIdLonHemisphere, Qt::Key_Return,
       kIdGridLetters, u"TG"},
      {"Enter on a button", reference, kIdToLatLong, Qt::Key_Return, kIdLatDegrees, u"52"},
      {"Space on a button", kLondonGateway, kIdToGridRef, Qt::Key_Space, kIdGridNorthing, u"13177"},
  };
  QApplication::setActiveWindow(form.Window());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const FieldBinding& binding : kFieldBindings) Edit(binding.controlId)->clear();
    Set(c.typed);
    form.Control(c.focus)->setFocus();
    QTest::keyClick(form.Control(c.focus), c.key);
    EXPECT_EQ(Text(c.changed), c.text);
    EXPECT_TRUE(form.Window()->isVisible());
  }
  form.Control(kIdFormatDecimal)->setFocus();
  QTest::keyClick(form.Control(kIdFormatDecimal), Qt::Key_Return);
  EXPECT_EQ(form.CurrentFormat(), DisplayFormat::FormatDecimal);
  EXPECT_TRUE(capture.boxes.empty());
}

TEST_F(FormTest, AfterAMessageTheFocusIsInTheFieldAtFaultWithItsTextSelected) {
  const struct {
    DisplayFormat format;
    Texts typed;
    int button;
    int focus;
  } cases[] = {
      {DisplayFormat::FormatDegMinSec, {{kIdLatHemisphere, u"x"}}, kIdToGridRef, kIdLatHemisphere},
      {DisplayFormat::FormatDegMinSec,
       {{kIdLatHemisphere, u"N"}, {kIdLonHemisphere, u"Q"}},
       kIdToGridRef,
       kIdLonHemisphere},
      {DisplayFormat::FormatDegMinSec,
       {{kIdLatDegrees, u"52"},
        {kIdLatMinutes, u"61"},
        {kIdLatHemisphere, u"N"},
        {kIdLonHemisphere, u"E"}},
       kIdToGridRef,
       kIdLatMinutes},
      {DisplayFormat::FormatDegMinSec,
       {{kIdLatDegrees, u"52"},
        {kIdLatMinutes, u"30"},
        {kIdLatSeconds, u"61"},
        {kIdLatHemisphere, u"N"},
        {kIdLonHemisphere, u"E"}},
       kIdToGridRef,
       kIdLatSeconds},
      {DisplayFormat::FormatDegMinSec,
       {{kIdLatDegrees, u"95"},
        {kIdLatMinutes, u"75"},
        {kIdLatSeconds, u"1"},
        {kIdLatHemisphere, u"N"},
        {kIdLonHemisphere, u"E"}},
       kIdToGridRef,
       kIdLatDegrees},
      {DisplayFormat::FormatDegMin,
       {{kIdLatDegrees, u"52"},
        {kIdLatDecimalMinutes, u"60.5"},
        {kIdLatHemisphere, u"N"},
        {kIdLonHemisphere, u"E"}},
       kIdToGridRef,
       kIdLatDecimalMinutes},
      {DisplayFormat::FormatDegMinSec,
       {{kIdGridLetters, u"XX"}, {kIdGridEasting, u"1"}, {kIdGridNorthing, u"2"}},
       kIdToLatLong,
       kIdGridLetters},
      {DisplayFormat::FormatDegMinSec,
       {{kIdGridLetters, u"TG"}, {kIdGridEasting, u"514"}, {kIdGridNorthing, u"13177"}},
       kIdToLatLong,
       kIdGridEasting},
      {DisplayFormat::FormatDegMinSec,
       {{kIdGridLetters, u"TG"}, {kIdGridEasting, u""}, {kIdGridNorthing, u"13177"}},
       kIdToLatLong,
       kIdGridEasting},
      {DisplayFormat::FormatDecimal,
       {{kIdLatDecimalDegrees, u"51,5007"}, {kIdLatHemisphere, u"N"}, {kIdLonHemisphere, u"W"}},
       kIdToGridRef,
       kIdLatDecimalDegrees},
      {DisplayFormat::FormatDegMin,
       {{kIdLatDegrees, u"52"},
        {kIdLatDecimalMinutes, u"30"},
        {kIdLatHemisphere, u"N"},
        {kIdLonDegrees, u"1"},
        {kIdLonHemisphere, u"E"}},
       kIdToGridRef,
       kIdLonDecimalMinutes},
      {DisplayFormat::FormatDecimal,
       {{kIdLatDecimalDegrees, u"40"},
        {kIdLatHemisphere, u"N"},
        {kIdLonDecimalDegrees, u"10"},
        {kIdLonHemisphere, u"W"}},
       kIdToGridRef,
       kIdLatDecimalDegrees},
      {DisplayFormat::FormatDegMinSec, {{kIdGridLetters, u"T"}}, kIdToLatLong, kIdGridLetters},
      {DisplayFormat::FormatDegMinSec,
       {{kIdGridLetters, u"TG"}, {kIdGridEasting, u"-5"}, {kIdGridNorthing, u"13177"}},
       kIdToLatLong,
       kIdGridEasting},
  };
  QApplication::setActiveWindow(form.Window());
  for (const auto& c : cases) {
    for (const FieldBinding& binding : kFieldBindings) Edit(binding.controlId)->clear();
    Click(FormatButton(c.format));
    Set(c.typed);
    capture.boxes.clear();
    Click(c.button);
    ASSERT_EQ(capture.boxes.size(), 1u) << "control " << c.focus;
    EXPECT_EQ(form.FocusedControl(), c.focus)
        << QString::fromStdU16String(capture.boxes[0].text).toStdString();
    EXPECT_EQ(Edit(c.focus)->selectedText(), Edit(c.focus)->text()) << "control " << c.focus;
  }
}

TEST_F(FormTest, CopyTakesTheReferenceInAGridFieldAndThePositionElsewhere) {
  const Texts typed = {
      {kIdGridLetters, u"tg"},    {kIdGridEasting, u"514"}, {kIdGridNorthing, u"131"},
      {kIdLatDegrees, u"52"},     {kIdLatMinutes, u"39"},   {kIdLatSeconds, u"28.716"},
      {kIdLatHemisphere, u"N"},   {kIdLonDegrees, u"1"},    {kIdLonMinutes, u"42"},
      {kIdLonSeconds, u"57.738"}, {kIdLonHemisphere, u"E"}};
  const struct {
    DisplayFormat format;
    int focus;
    const char16_t* copied;
  } cases[] = {
      {DisplayFormat::FormatDegMinSec, kIdGridEasting, u"TG 514 131"},
      {DisplayFormat::FormatDegMinSec, kIdLatSeconds, u"52:39:28.716N 001:42:57.738E"},
      {DisplayFormat::FormatDegMinSec, kIdToGridRef, u"52:39:28.716N 001:42:57.738E"},
      {DisplayFormat::FormatDegMin, kIdLonHemisphere, u"52:39.4786000N 001:42.9623000E"},
      {DisplayFormat::FormatDecimal, kIdLatDecimalDegrees, u"52.6579766667N 1.7160383333E"},
  };
  QApplication::setActiveWindow(form.Window());
  for (const auto& c : cases) {
    Click(kIdFormatDegMinSec);
    Set(typed);
    Click(FormatButton(c.format));
    const FormFields before = Controls();
    QApplication::clipboard()->clear();
    form.Control(c.focus)->setFocus();
    QTest::keyClick(form.Control(c.focus), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdU16String(), c.copied)
        << "control " << c.focus;
    EXPECT_EQ(Controls(), before);  // nothing written back
  }
  EXPECT_TRUE(capture.boxes.empty());

  // What does not read is refused with the command's message, and nothing is copied.
  Set({{kIdGridLetters, u"TI"}, {kIdLatHemisphere, u""}});
  QApplication::clipboard()->clear();
  for (const int focus : {kIdGridNorthing, kIdLonHemisphere}) {
    form.Control(focus)->setFocus();
    QTest::keyClick(form.Control(focus), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  }
  ASSERT_EQ(capture.boxes.size(), 2u);
  EXPECT_EQ(capture.boxes[0].text, u"Invalid OS grid letters");
  EXPECT_EQ(capture.boxes[1].text, u"Latitude direction must be 'N' or 'S'");
  EXPECT_EQ(form.FocusedControl(), kIdLatHemisphere);
  EXPECT_EQ(QApplication::clipboard()->text(), QString());
}

// Picks the entry text (before any tab and shortcut) from the context menu of control
// id, as a mouse would.
void ChooseFromContextMenu(QWidget* control, const QString& text) {
  QTimer::singleShot(0, [text] {
    QWidget* popup = QApplication::activePopupWidget();
    auto* menu = qobject_cast<QMenu*>(popup);
    if (menu == nullptr) return;
    for (QAction* action : menu->actions()) {
      if (action->text().section(u'\t', 0, 0) == text) {
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
    }
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                          control->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(control, &event);
}

TEST_F(FormTest, ContextMenusCopyTheReferenceOrThePosition) {
  Set({{kIdGridLetters, u"TG"}, {kIdGridEasting, u"51409"}, {kIdGridNorthing, u"13177"}});
  Click(kIdToLatLong);
  const struct {
    int id;
    const char* entry;
    const char16_t* copied;
  } cases[] = {
      {kIdGridLetters, "Copy grid reference", u"TG 51409 13177"},
      {kIdGridNorthing, "Copy grid reference", u"TG 51409 13177"},
      {kIdLatDegrees, "Copy position", u"52:39:28.716N 001:42:57.738E"},
      {kIdLonHemisphere, "Copy position", u"52:39:28.716N 001:42:57.738E"},
  };
  for (const auto& c : cases) {
    QApplication::clipboard()->clear();
    ChooseFromContextMenu(form.Control(c.id), QString::fromLatin1(c.entry));
    EXPECT_EQ(QApplication::clipboard()->text().toStdU16String(), c.copied) << c.entry;
  }
  EXPECT_TRUE(capture.boxes.empty());
}

bool IsGridField(int id) {
  return id == kIdGridLetters || id == kIdGridEasting || id == kIdGridNorthing;
}

// How a text comes into a field.
enum class PasteRoute { CtrlV, ShiftInsert, Menu, Drop };

void PasteInto(QWidget* control, PasteRoute route, const QString& text) {
  QApplication::clipboard()->setText(text);
  switch (route) {
    case PasteRoute::CtrlV:
      QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
      break;
    case PasteRoute::ShiftInsert:
      QTest::keyClick(control, Qt::Key_Insert, Qt::ShiftModifier);
      break;
    case PasteRoute::Menu:
      ChooseFromContextMenu(control, QLineEdit::tr("&Paste"));
      break;
    case PasteRoute::Drop: {
      QMimeData data;
      data.setText(text);
      // As a drag ends: it enters the field, then drops.
      QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(control, &enter);
      QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(control, &drop);
      break;
    }
  }
}

TEST_F(FormTest, AWholeReferenceOrPositionPastedFillsItsFieldsAndOtherTextPastesAsTyped) {
  const struct {
    const char* name;
    PasteRoute route;
    DisplayFormat start;
    int id;
    const char16_t* pasted;
    DisplayFormat format;  // afterwards
    Texts expected;        // every other control keeps its text, but for the angle
                           // fields after a position
    int focus;             // afterwards; 0 for the field pasted into
  } cases[] = {
      {"reference, spaced",
       PasteRoute::CtrlV,
       DisplayFormat::FormatDegMinSec,
       kIdGridEasting,
       u"TG 51409 13177",
       DisplayFormat::FormatDegMinSec,
       {{kIdGridLetters, u"TG"}, {kIdGridEasting, u"51409"}, {kIdGridNorthing, u"13177"}},
       0},
      {"reference, one run",
       PasteRoute::ShiftInsert,
       DisplayFormat::FormatDecimal,
       kIdGridLetters,
       u"TG5140913177",
       DisplayFormat::FormatDecimal,
       {{kIdGridLetters, u"TG"}, {kIdGridEasting, u"51409"}, {kIdGridNorthing, u"13177"}},
       0},
      {"short reference keeps its digits, which the form reads as hundreds of metres",
       PasteRoute::Menu,
       DisplayFormat::FormatDegMinSec,
       kIdGridNorthing,
       u"tg 514 131",
       DisplayFormat::FormatDegMinSec,
       {{kIdGridLetters, u"TG"}, {kIdGridEasting, u"514"}, {kIdGridNorthing, u"131"}},
       0},
      {"four digits each, with a line break",
       PasteRoute::Drop,
       DisplayFormat::FormatDegMinSec,
       kIdGridLetters,
       u"  NT 2527 7403\n",
       DisplayFormat::FormatDegMinSec,
       {{kIdGridLetters, u"NT"}, {kIdGridEasting, u"2527"}, {kIdGridNorthing, u"7403"}},
       0},
      {"position in dd:mm:ss.ss",
       PasteRoute::CtrlV,
       DisplayFormat::FormatDecimal,
       kIdLatDecimalDegrees,
       u"52:39:28.716N 1:42:57.738E",
       DisplayFormat::FormatDegMinSec,
       {{kIdLatDegrees, u"52"},
        {kIdLatMinutes, u"39"},
        {kIdLatSeconds, u"28.716"},
        {kIdLatHemisphere, u"N"},
        {kIdLonDegrees, u"1"},
        {kIdLonMinutes, u"42"},
        {kIdLonSeconds, u"57.738"},
        {kIdLonHemisphere, u"E"},
        {kIdLatDecimalDegrees, u""}},
       kIdLatDegrees},
      {"position in dd.dd",
       PasteRoute::Menu,
       DisplayFormat::FormatDegMinSec,
       kIdLonSeconds,
       u"52.6579766021N 1.7160384187E",
       DisplayFormat::FormatDecimal,
       {{kIdLatDecimalDegrees, u"52.6579766021"},
        {kIdLonDecimalDegrees, u"1.7160384187"},
        {kIdLatHemisphere, u"N"},
        {kIdLonHemisphere, u"E"},
        {kIdLatDegrees, u""},
        {kIdLonSeconds, u""}},
       kIdLonDecimalDegrees},
      {"signed decimals, a comma between",
       PasteRoute::ShiftInsert,
       DisplayFormat::FormatDegMinSec,
       kIdLatHemisphere,
       u"52.65798, -1.71604",
       DisplayFormat::FormatDecimal,
       {{kIdLatDecimalDegrees, u"52.65798"},
        {kIdLonDecimalDegrees, u"1.71604"},
        {kIdLatHemisphere, u"N"},
        {kIdLonHemisphere, u"W"}},
       0},
      {"position in dd:mm.mm, longitude first",
       PasteRoute::Drop,
       DisplayFormat::FormatDegMinSec,
       kIdLonHemisphere,
       u"1\u00B042.9622879'E 52\u00B039.4785961'N",
       DisplayFormat::FormatDegMin,
       {{kIdLatDegrees, u"52"},
        {kIdLatDecimalMinutes, u"39.4785961"},
        {kIdLonDegrees, u"1"},
        {kIdLonDecimalMinutes, u"42.9622879"},
        {kIdLatMinutes, u""}},
       0},
      {"signed decimals with an exponent, as programs print them",
       PasteRoute::CtrlV,
       DisplayFormat::FormatDegMinSec,
       kIdLatDegrees,
       u"51.47787 -8.557759017149017e-05",
       DisplayFormat::FormatDecimal,
       {{kIdLatDecimalDegrees, u"51.47787"},
        {kIdLonDecimalDegrees, u"0.0000855776"},
        {kIdLatHemisphere, u"N"},
        {kIdLonHemisphere, u"W"}},
       kIdLatDecimalDegrees},
      {"more decimals than the seconds field holds: written as the form writes it",
       PasteRoute::CtrlV,
       DisplayFormat::FormatDegMinSec,
       kIdLatSeconds,
       u"52:39:28.7168N 001:42:57.738E",
       DisplayFormat::FormatDegMinSec,
       {{kIdLatDegrees, u"52"},
        {kIdLatMinutes, u"39"},
        {kIdLatSeconds, u"28.717"},
        {kIdLonDegrees, u"001"},
        {kIdLonSeconds, u"57.738"}},
       0},
      {"longer whole degrees than the field holds",
       PasteRoute::CtrlV,
       DisplayFormat::FormatDegMinSec,
       kIdLatDegrees,
       u"052:39:28.716N 0001:42:57.738W",
       DisplayFormat::FormatDegMinSec,
       {{kIdLatDegrees, u"52"},
        {kIdLatSeconds, u"28.716"},
        {kIdLonDegrees, u"001"},
        {kIdLonSeconds, u"57.738"},
        {kIdLonHemisphere, u"W"}},
       0},
      {"two notations: the longitude written in the latitude's",
       PasteRoute::CtrlV,
       DisplayFormat::FormatDecimal,
       kIdLonDecimalDegrees,
       u"52:39:28.716N 1.7160384187E",
       DisplayFormat::FormatDegMinSec,
       {{kIdLatSeconds, u"28.716"},
        {kIdLonDegrees, u"001"},
        {kIdLonMinutes, u"42"},
        {kIdLonSeconds, u"57.738"},
        {kIdLonDecimalDegrees, u"1.7160384187"}},
       kIdLonDegrees},
      {"one number in a grid field",
       PasteRoute::CtrlV,
       DisplayFormat::FormatDegMinSec,
       kIdGridEasting,
       u"1234567",
       DisplayFormat::FormatDegMinSec,
       {{kIdGridEasting, u"12345"}},
       0},
      {"letters alone paste into the letters",
       PasteRoute::Menu,
       DisplayFormat::FormatDegMinSec,
       kIdGridLetters,
       u"tq",
       DisplayFormat::FormatDegMinSec,
       {{kIdGridLetters, u"TQ"}},
       0},
      {"a numeric reference names no square",
       PasteRoute::CtrlV,
       DisplayFormat::FormatDegMinSec,
       kIdGridNorthing,
       u"651409 313177",
       DisplayFormat::FormatDegMinSec,
       {},
       0},
      {"a position into a grid field",
       PasteRoute::CtrlV,
       DisplayFormat::FormatDegMinSec,
       kIdGridLetters,
       u"52.65798, 1.71604",
       DisplayFormat::FormatDegMinSec,
       {{kIdGridLetters, u"52"}},
       0},
      {"one number in a degrees field",
       PasteRoute::ShiftInsert,
       DisplayFormat::FormatDegMinSec,
       kIdLatDegrees,
       u"52",
       DisplayFormat::FormatDegMinSec,
       {{kIdLatDegrees, u"52"}},
       0},
      {"one letter in a hemisphere field",
       PasteRoute::Menu,
       DisplayFormat::FormatDegMin,
       kIdLonHemisphere,
       u"w",
       DisplayFormat::FormatDegMin,
       {{kIdLonHemisphere, u"W"}},
       0},
      {"a position off the range pastes as text",
       PasteRoute::CtrlV,
       DisplayFormat::FormatDecimal,
       kIdLatDecimalDegrees,
       u"95N 1E",
       DisplayFormat::FormatDecimal,
       {{kIdLatDecimalDegrees, u"95N 1E"}},
       0},
      {"a reference into an angle field",
       PasteRoute::CtrlV,
       DisplayFormat::FormatDegMinSec,
       kIdLonDegrees,
       u"TG 51409 13177",
       DisplayFormat::FormatDegMinSec,
       {},
       0},
      // Numbers that may be anything paste into their field; one with more decimals
      // than it holds is rounded as the form writes it.
      {"two numbers and a comma",
       PasteRoute::CtrlV,
       DisplayFormat::FormatDegMinSec,
       kIdLatSeconds,
       u"28,7",
       DisplayFormat::FormatDegMinSec,
       {{kIdLatSeconds, u"28,7"}},
       0},
      {"two whole numbers",
       PasteRoute::Menu,
       DisplayFormat::FormatDegMinSec,
       kIdLatSeconds,
       u"42 57",
       DisplayFormat::FormatDegMinSec,
       {{kIdLatSeconds, u"42 57"}},
       0},
      {"more decimals than the seconds hold",
       PasteRoute::CtrlV,
       DisplayFormat::FormatDegMinSec,
       kIdLatSeconds,
       u"28.7168",
       DisplayFormat::FormatDegMinSec,
       {{kIdLatSeconds, u"28.717"}},
       0},
      {"more decimals than the decimal minutes hold",
       PasteRoute::ShiftInsert,
       DisplayFormat::FormatDegMin,
       kIdLonDecimalMinutes,
       u"42.962287949",
       DisplayFormat::FormatDegMin,
       {{kIdLonDecimalMinutes, u"42.9622879"}},
       0},
  };
  // What the form holds before each paste: an earlier result in every field.
  Set({{kIdGridLetters, u"SK"}, {kIdGridEasting, u"19305"}, {kIdGridNorthing, u"06733"}});
  Click(kIdToLatLong);
  QApplication::setActiveWindow(form.Window());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Click(FormatButton(c.start));
    Set({{kIdGridLetters, u"SK"}, {kIdGridEasting, u"19305"}, {kIdGridNorthing, u"06733"}});
    Click(kIdToLatLong);
    Edit(c.id)->clear();
    form.Control(c.id)->setFocus();
    FormFields expected = Controls();
    for (const auto& [id, text] : c.expected) {
      for (const FieldBinding& binding : kFieldBindings) {
        if (binding.controlId == id) expected.*binding.field = text;
      }
    }
    // A position taken rewrites every angle field; the rows list those that matter.
    const bool positionTaken =
        !IsGridField(c.id) && std::any_of(c.expected.begin(), c.expected.end(),
                                          [&](const auto& entry) { return entry.first != c.id; });

    PasteInto(form.Control(c.id), c.route, QString::fromStdU16String(c.pasted));
    for (const FieldBinding& binding : kFieldBindings) {
      if (positionTaken && !IsGridField(binding.controlId) &&
          std::none_of(c.expected.begin(), c.expected.end(),
                       [&](const auto& entry) { return entry.first == binding.controlId; })) {
        continue;
      }
      EXPECT_EQ(Text(binding.controlId), expected.*binding.field)
          << "control " << binding.controlId;
    }
    EXPECT_EQ(form.CurrentFormat(), c.format);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(form.Control(FormatButton(c.format)))->isChecked());
    ExpectVisibleFieldsOf(c.format);
    EXPECT_EQ(form.FocusedControl(), c.focus == 0 ? c.id : c.focus);
  }
  EXPECT_TRUE(capture.boxes.empty());
}

// Ctrl+Z right after a paste that filled the form puts back every field and the format;
// after an edit it is the field's own undo again.
TEST_F(FormTest, UndoAfterAWholeFormPasteRestoresEveryFieldAndTheFormat) {
  QApplication::setActiveWindow(form.Window());
  Set({{kIdLatDegrees, u"51"},
       {kIdLatMinutes, u"30"},
       {kIdLatSeconds, u"2.52"},
       {kIdLatHemisphere, u"N"},
       {kIdLonDegrees, u"0"},
       {kIdLonMinutes, u"7"},
       {kIdLonSeconds, u"28.56"},
       {kIdLonHemisphere, u"W"}});
  const FormFields typed = Controls();
  form.Control(kIdLatSeconds)->setFocus();
  PasteInto(form.Control(kIdLatSeconds), PasteRoute::CtrlV, u"52.65798, 1.71604"_qs);
  ASSERT_EQ(form.CurrentFormat(), DisplayFormat::FormatDecimal);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Controls(), typed);
  EXPECT_EQ(form.CurrentFormat(), DisplayFormat::FormatDegMinSec);
  ExpectVisibleFieldsOf(DisplayFormat::FormatDegMinSec);

  // Ctrl+Shift+Z puts the paste back, once.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(form.CurrentFormat(), DisplayFormat::FormatDecimal);
  EXPECT_EQ(Text(kIdLatDecimalDegrees), u"52.65798");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Controls(), typed);

  PasteInto(form.Control(kIdLatSeconds), PasteRoute::CtrlV, u"52.65798, 1.71604"_qs);
  QTest::keyClicks(QApplication::focusWidget(), "9");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form.CurrentFormat(), DisplayFormat::FormatDecimal);  // the typing undone only
  EXPECT_TRUE(capture.boxes.empty());
}

TEST_F(FormTest, AboutGridmereFromF1AndEveryFieldsMenu) {
  QApplication::setActiveWindow(form.Window());
  form.Control(kIdLatDegrees)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  ChooseFromContextMenu(form.Control(kIdGridEasting), "About Gridmere");
  ASSERT_EQ(capture.boxes.size(), 2u);
  for (const MessageBoxRequest& box : capture.boxes) {
    EXPECT_EQ(box.caption, u"About Gridmere");
    EXPECT_EQ(box.text, u"Gridmere " GRIDMERE_VERSION);
    const QString more = QString::fromStdU16String(box.informative);
    for (const char* says :
         {"MIT licence", "OSTN15", "Ordnance Survey", "Natural Earth", "gridmere-cli", "page"}) {
      EXPECT_TRUE(more.contains(QString::fromLatin1(says))) << says;
    }
  }
}

TEST_F(FormTest, EveryControlHasAnAccessibleNameAndEveryFieldATooltip) {
  const struct {
    int id;
    const char* name;
  } cases[] = {
      {kIdGridLetters, "grid letters"},
      {kIdGridEasting, "grid easting"},
      {kIdGridNorthing, "grid northing"},
      {kIdLatDegrees, "latitude degrees"},
      {kIdLatMinutes, "latitude minutes"},
      {kIdLatSeconds, "latitude seconds"},
      {kIdLatDecimalMinutes, "latitude decimal minutes"},
      {kIdLatDecimalDegrees, "latitude decimal degrees"},
      {kIdLatHemisphere, "latitude hemisphere"},
      {kIdLonDegrees, "longitude degrees"},
      {kIdLonMinutes, "longitude minutes"},
      {kIdLonSeconds, "longitude seconds"},
      {kIdLonDecimalMinutes, "longitude decimal minutes"},
      {kIdLonDecimalDegrees, "longitude decimal degrees"},
      {kIdLonHemisphere, "longitude hemisphere"},
      {kIdToGridRef, "to grid ref"},
      {kIdToLatLong, "to lat long"},
      {kIdFormatDecimal, "decimal degrees"},
      {kIdFormatDegMin, "degrees and decimal minutes"},
      {kIdFormatDegMinSec, "degrees, minutes and seconds"},
  };
  for (const auto& c : cases) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form.Control(c.id));
    ASSERT_NE(accessible, nullptr) << c.name;
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(c.name));
    if (Edit(c.id) != nullptr) {
      EXPECT_FALSE(form.Control(c.id)->toolTip().isEmpty()) << c.name;
    }
  }
  EXPECT_EQ(form.Control(kIdGridLetters)->toolTip(), QStringLiteral("two letters, for example TG"));
  // The radio buttons keep their texts and sit in a group named "Format".
  EXPECT_EQ(qobject_cast<QRadioButton*>(form.Control(kIdFormatDegMin))->text(), u"dd:mm.mm"_qs);
  QAccessibleInterface* group =
      QAccessible::queryAccessibleInterface(form.Control(kIdFormatDegMin))->parent();
  EXPECT_EQ(group->role(), QAccessible::Grouping);
  EXPECT_EQ(group->text(QAccessible::Name), u"Format"_qs);
  // Each label is the label of its row's first field, in the format shown, and is
  // named as that field, which screen readers say by its label: its text stays.
  const auto labelOf = [&](int id) -> QAccessibleInterface* {
    const auto relations =
        QAccessible::queryAccessibleInterface(form.Control(id))->relations(QAccessible::Label);
    return relations.isEmpty() ? nullptr : relations.front().first;
  };
  const struct {
    int id;
    const char16_t* text;
    const char16_t* name;
  } labels[] = {{kIdGridLetters, u"OS", u"grid letters"},
                {kIdLatDegrees, u"lat", u"latitude degrees"},
                {kIdLonDecimalDegrees, u"lon", u"longitude decimal degrees"}};
  for (const auto& label : labels) {
    if (label.id == kIdLonDecimalDegrees) Click(kIdFormatDecimal);
    QAccessibleInterface* accessible = labelOf(label.id);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromStdU16String(label.name));
    EXPECT_EQ(qobject_cast<QLabel*>(accessible->object())->text(),
              QString::fromStdU16String(label.text));
  }
}

// A conversion's result is said: a notification appears with it, once for each
// conversion, and the fields' own descriptions (their tooltips) stay as they are.
// Notes the name a widget has each time it is shown.
class ShowWatcher : public QObject {
 public:
  std::vector<QString> names;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      names.push_back(static_cast<QWidget*>(watched)->accessibleName());
    }
    return false;
  }
};

TEST_F(FormTest, AConversionsResultIsAnnounced) {
  QApplication::setActiveWindow(form.Window());
  Set({{kIdGridLetters, u"TG"}, {kIdGridEasting, u"51409"}, {kIdGridNorthing, u"13177"}});
  form.Control(kIdGridNorthing)->setFocus();
  QTest::keyClick(form.Control(kIdGridNorthing), Qt::Key_Return);
  EXPECT_EQ(Notification(), u"52:39:28.716N 001:42:57.738E"_qs);
  // Shown anew for each conversion, also with the same text.
  ShowWatcher watcher;
  ASSERT_NE(NotificationChild(), nullptr);
  NotificationChild()->object()->installEventFilter(&watcher);
  form.Control(kIdLatSeconds)->setFocus();
  QTest::keyClick(form.Control(kIdLatSeconds), Qt::Key_Return);
  QTest::keyClick(form.Control(kIdLatSeconds), Qt::Key_Return);
  EXPECT_EQ(Notification(), u"TG 51409 13177"_qs);
  EXPECT_EQ(watcher.names, (std::vector<QString>{u"TG 51409 13177"_qs, u"TG 51409 13177"_qs}));
  EXPECT_EQ(form.Control(kIdGridNorthing)->accessibleDescription(), QString());
  EXPECT_EQ(form.Control(kIdLatSeconds)->accessibleDescription(), QString());
}

TEST_F(FormTest, OkWithAnOverLongTextShowsTheLengthMessageAndStaysOpen) {
  Set({{kIdLonDegrees, u"1234"}});  // three allowed
  form.Window()->close();           // the OK command
  ASSERT_EQ(capture.boxes.size(), 1u);
  EXPECT_EQ(capture.boxes[0].text, u"Please enter no more than 3 characters.");
  EXPECT_EQ(capture.boxes[0].flags, 0x30u);
  EXPECT_TRUE(form.Window()->isVisible());
  EXPECT_EQ(form.Window()->focusWidget(), form.Control(kIdLonDegrees));

  Set({{kIdLonDegrees, u"123"}});
  form.Window()->close();
  EXPECT_EQ(capture.boxes.size(), 1u);
  EXPECT_FALSE(form.Window()->isVisible());
  EXPECT_EQ(form.Fields().lonDegrees, u"123");
}

TEST_F(FormTest, CancelClosesWithoutReading) {
  Set({{kIdLonDegrees, u"1234"}, {kIdGridLetters, u"TG"}});
  QTest::keyClick(form.Control(kIdGridLetters), Qt::Key_Escape);
  EXPECT_TRUE(capture.boxes.empty());
  EXPECT_FALSE(form.Window()->isVisible());
  EXPECT_EQ(form.Fields(), FormFields{});
}

// The text the program is started or handed with: a reference or a position, filled in
// and converted; anything else gets its message.
TEST_F(FormTest, AnOpenedTextIsFilledInAndConverted) {
  form.OpenText(u"TG 51409 13177");
  EXPECT_EQ(Text(kIdLatSeconds), u"28.716");
  EXPECT_EQ(Text(kIdLonHemisphere), u"E");
  form.OpenText(u"52.6579766021N 1.7160384187E");
  EXPECT_EQ(form.CurrentFormat(), DisplayFormat::FormatDecimal);
  EXPECT_EQ(Text(kIdGridLetters) + Text(kIdGridEasting) + Text(kIdGridNorthing), u"TG5140913177");
  form.OpenText(u"651409 313177");
  EXPECT_EQ(Text(kIdGridEasting), u"51409");
  form.OpenText(u"TQ");
  EXPECT_EQ(Text(kIdGridLetters) + Text(kIdGridEasting), u"TQ");
  EXPECT_EQ(Text(kIdLatDecimalDegrees), u"50.7909529889");  // the square's corner
  EXPECT_TRUE(capture.boxes.empty());
  // Refused with the command line's message and reason.
  const struct {
    const char16_t* text;
    const char16_t* message;
    const char16_t* reason;
  } refusals[] = {
      {u"XX 1 2", u"Bad OS grid reference", u"the square lies outside the National Grid"},
      {u"95N 1E", u"Invalid latitude entered", u"degrees must be 90 or less"},
      {u"52 75 10N 1 0 0E", u"Invalid latitude entered", u"minutes must be below 60"},
      {u"hello", u"Invalid OS grid letters", u""},
  };
  for (const auto& refused : refusals) {
    capture.boxes.clear();
    form.OpenText(refused.text);
    ASSERT_EQ(capture.boxes.size(), 1u);
    EXPECT_EQ(capture.boxes[0].text, refused.message);
    EXPECT_EQ(capture.boxes[0].informative, refused.reason);
  }
}

TEST_F(FormTest, CtrlQEndsTheProgramAsEscapeDoes) {
  Set({{kIdLonDegrees, u"1234"}, {kIdGridLetters, u"TG"}});
  QApplication::setActiveWindow(form.Window());
  form.Control(kIdGridLetters)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(capture.boxes.empty());
  EXPECT_FALSE(form.Window()->isVisible());
  EXPECT_EQ(form.Fields(), FormFields{});
}

TEST_F(FormTest, ShiftF10OpensAFieldsContextMenu) {
  Set({{kIdGridLetters, u"TG"}, {kIdGridEasting, u"51409"}, {kIdGridNorthing, u"13177"}});
  QApplication::clipboard()->clear();
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    for (QAction* action : menu->actions()) {
      if (action->text() == u"Copy grid reference"_qs) menu->setActiveAction(action);
    }
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QTest::keyClick(form.Control(kIdGridEasting), Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), u"TG 51409 13177"_qs);
}

// The width a line edit has for its text, inside its frame and margins.
int TextRoom(const QLineEdit& edit) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
  const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
  const QMargins margins = edit.textMargins();
  return contents.width() - margins.left() - margins.right() - 4;  // QLineEdit's own 2 + 2
}

// The form takes the desktop's font and grows with it; every text it writes shows whole.
TEST(FormFont, FollowsTheDesktopFontWithNothingClipped) {
  const QFont desktop = QApplication::font();
  QSize previous;
  for (const int points : {8, 10, 14}) {
    QFont font = desktop;
    font.setPointSize(points);
    QApplication::setFont(font);
    MessageCapture capture;
    CCoordinateDlg form;
    ASSERT_TRUE(form.Create());
    EXPECT_EQ(form.Window()->font().pointSize(), points);
    EXPECT_GT(form.Window()->width(), previous.width()) << points;
    EXPECT_GT(form.Window()->height(), previous.height()) << points;
    previous = form.Window()->size();

    // The widest texts the form writes: a reference and a position far east and south.
    FormFields fields;
    fields.gridLetters = u"WW";
    fields.gridEasting = u"88888";
    fields.gridNorthing = u"88888";
    ShowLatitude(fields, -88.8888888888);
    ShowLongitude(fields, -178.8888888888);
    for (const FieldBinding& binding : kFieldBindings) {
      auto* edit = qobject_cast<QLineEdit*>(form.Control(binding.controlId));
      const QString text = QString::fromStdU16String(fields.*binding.field);
      EXPECT_LE(edit->fontMetrics().horizontalAdvance(text), TextRoom(*edit))
          << points << " pt, control " << binding.controlId << " " << text.toStdString();
    }
    const QStyle& style = *form.Window()->style();
    for (const int id : {kIdToGridRef, kIdToLatLong}) {
      const auto* button = qobject_cast<QAbstractButton*>(form.Control(id));
      EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) +
                    2 * style.pixelMetric(QStyle::PM_ButtonMargin),
                button->width())
          << points << " pt, control " << id;
    }
    for (const int id : {kIdFormatDecimal, kIdFormatDegMin, kIdFormatDegMinSec}) {
      const auto* radio = qobject_cast<QAbstractButton*>(form.Control(id));
      EXPECT_LE(style.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                    style.pixelMetric(QStyle::PM_RadioButtonLabelSpacing) +
                    radio->fontMetrics().horizontalAdvance(radio->text()),
                radio->width())
          << points << " pt, control " << id;
    }
    for (const QLabel* label : form.Window()->findChildren<QLabel*>()) {
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
          << points << " pt, " << label->text().toStdString();
      EXPECT_LE(label->fontMetrics().height(), label->height())
          << points << " pt, " << label->text().toStdString();
    }
  }
  QApplication::setFont(desktop);
}

TEST(FormModalRun, EndsOnTheCloseButtonAndDestroysTheWindow) {
  CCoordinateDlg form;
  QTimer::singleShot(0, [&form] { form.Window()->close(); });
  EXPECT_EQ(form.DoModal(), kIdOk);
  EXPECT_EQ(form.Window(), nullptr);
}

// Run by CTest under a decimal-comma locale; skipped where none is set.
TEST_F(FormTest, NumbersAreWrittenWithAPointUnderADecimalCommaLocale) {
  if (std::string(std::localeconv()->decimal_point) != ",") {
    GTEST_SKIP() << "the process locale has no decimal comma";
  }
  Set({{kIdGridLetters, u"TG"}, {kIdGridEasting, u"51409"}, {kIdGridNorthing, u"13177"}});
  Click(kIdToLatLong);
  EXPECT_EQ(Text(kIdLatSeconds), u"28.716");
  EXPECT_EQ(Text(kIdLatDecimalDegrees), u"52.6579766021");

  Set({{kIdLatSeconds, u"28.716"}});
  Click(kIdToGridRef);
  EXPECT_TRUE(capture.boxes.empty());
  EXPECT_EQ(Text(kIdGridEasting), u"51409");
}

// The form under a desktop font of the user's: built with it as the application font.
// The 16 and 24 px icons that cmake --install puts into the theme are the program's own
// pixel drawings, not the SVG shrunk: the same pixels, a handful of colours.
TEST(FormIcon, SmallSizesAreDrawnForTheirSize) {
  const QString icons = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../src/app/icons/");
  for (const int size : {16, 24}) {
    const QImage installed =
        QImage(icons + u"gridmere-%1.png"_qs.arg(size)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(installed.size(), QSize(size, size));
    const QImage built =
        GridmereIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(installed, built) << size;
    std::set<QRgb> colours;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) colours.insert(installed.pixel(x, y));
    }
    EXPECT_LE(colours.size(), 8u) << size;
  }
}

// With the icon installed in a theme, the window takes the theme's, all its sizes.
TEST(FormIcon, TheInstalledThemesIconWhenThereIsOne) {
  QTemporaryDir theme;
  ASSERT_TRUE(theme.isValid());
  const QString apps = theme.path() + u"/hicolor/256x256/apps"_qs;
  ASSERT_TRUE(QDir().mkpath(apps));
  ASSERT_TRUE(
      QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../src/app/icons/gridmere-256.png"),
                  apps + u"/gridmere.png"_qs));
  QFile index(theme.path() + u"/hicolor/index.theme"_qs);
  ASSERT_TRUE(index.open(QIODevice::WriteOnly));
  index.write(
      "[Icon Theme]\nName=hicolor\nDirectories=256x256/apps\n\n"
      "[256x256/apps]\nSize=256\n");
  index.close();
  const QStringList paths = QIcon::themeSearchPaths();
  const QString name = QIcon::themeName();
  QIcon::setThemeSearchPaths({theme.path()});
  QIcon::setThemeName(u"hicolor"_qs);
  EXPECT_TRUE(GridmereIcon().availableSizes().contains(QSize(256, 256)));
  QIcon::setThemeSearchPaths(paths);
  QIcon::setThemeName(name);
  EXPECT_FALSE(GridmereIcon().availableSizes().isEmpty());
}

class FormSizing : public testing::Test {
 protected:
  void TearDown() override { QApplication::setFont(saved); }

  // Builds a form under font; its window.
  QWidget& BuildWith(const QFont& font) {
    QApplication::setFont(font);
    EXPECT_TRUE(form.Create());
    return *form.Window();
  }

  const QFont saved = QApplication::font();
  CCoordinateDlg form;
};

// A monospace font: no label, button or radio button clipped ("lon" reads "lon"), none
// running into the next, all inside the window.
TEST_F(FormSizing, NoTextIsClippedWithAMonospaceFont) {
  QWidget& window = BuildWith(QFont(u"DejaVu Sans Mono"_qs, 9));
  std::vector<QRect> radios;
  for (QWidget* control : window.findChildren<QWidget*>()) {
    const bool text = qobject_cast<QLabel*>(control) != nullptr ||
                      qobject_cast<QAbstractButton*>(control) != nullptr;
    if (!text) continue;
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      const QRect contents =
          button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      EXPECT_GE(contents.width(), button->fontMetrics().horizontalAdvance(button->text()))
          << button->text().toStdString();
    } else {
      EXPECT_GE(control->width(), control->sizeHint().width())
          << control->objectName().toStdString();
    }
    const QRect onWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
    EXPECT_TRUE(window.rect().contains(onWindow)) << control->objectName().toStdString();
    if (qobject_cast<QRadioButton*>(control) != nullptr) radios.push_back(onWindow);
  }
  ASSERT_EQ(radios.size(), 3u);
  std::sort(radios.begin(), radios.end(),
            [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
  EXPECT_LE(radios[0].right(), radios[1].left());
  EXPECT_LE(radios[1].right(), radios[2].left());
}

// Every edit field shows its longest text whole inside its contents under the style in
// use (CTest runs this under Fusion, Adwaita and Adwaita-Dark, QT_STYLE_OVERRIDE), with
// the default font, DejaVu Sans Mono 9 and 15 pt; no field runs into the next of its
// row, and the dd.dd latitude and longitude start at the same x. A screenshot of each
// is kept beside the test (GRIDMERE_SCREENSHOT_DIR).
TEST_F(FormSizing, EveryFieldShowsItsLongestTextUnderTheStyle) {
  QFont large = QApplication::font();
  large.setPointSizeF(15.0);
  const struct {
    const char* name;
    QFont font;
  } fonts[] = {{"default", QApplication::font()},
               {"mono9", QFont(u"DejaVu Sans Mono"_qs, 9)},
               {"15pt", large}};
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.name);
    CCoordinateDlg sized;
    QApplication::setFont(f.font);
    ASSERT_TRUE(sized.Create());
    QWidget& window = *sized.Window();
    for (const FieldBinding& binding : kFieldBindings) {
      auto* edit = qobject_cast<QLineEdit*>(sized.Control(binding.controlId));
      ASSERT_NE(edit, nullptr);
      const bool upper = binding.controlId == kIdGridLetters ||
                         binding.controlId == kIdLatHemisphere ||
                         binding.controlId == kIdLonHemisphere;
      const QString longest(binding.maxCharacters, upper ? u'W' : u'8');
      QStyleOptionFrame option;
      option.initFrom(edit);
      option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
      const QRect contents =
          edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
      // The text inside its contents, less QLineEdit's own two pixels each side.
      EXPECT_GE(contents.width() - 4, edit->fontMetrics().horizontalAdvance(longest))
          << "control " << binding.controlId;
    }
    // Fields of one row shown together never overlap.
    for (const DisplayFormat format : {DisplayFormat::FormatDegMinSec, DisplayFormat::FormatDegMin,
                                       DisplayFormat::FormatDecimal}) {
      std::vector<QRect> boxes;
      for (const int id : VisibleAngleFields(format)) {
        boxes.push_back(sized.Control(id)->geometry());
      }
      for (const QRect& a : boxes) {
        for (const QRect& b : boxes) {
          if (a != b) {
            EXPECT_FALSE(a.intersects(b)) << static_cast<int>(format);
          }
        }
      }
    }
    EXPECT_EQ(sized.Control(kIdLatDecimalDegrees)->x(), sized.Control(kIdLonDecimalDegrees)->x());
    // Each row's label ends before its first field begins, its text on the field's line.
    for (QLabel* label : window.findChildren<QLabel*>()) {
      QWidget* field = label->buddy();
      if (field == nullptr) continue;
      EXPECT_LT(label->geometry().right(), field->x()) << label->text().toStdString();
      const QRect text = label->fontMetrics().boundingRect(
          label->contentsRect(), static_cast<int>(label->alignment()), label->text());
      EXPECT_LE(std::abs(label->y() + text.center().y() - field->geometry().center().y()), 1)
          << label->text().toStdString();
    }
    if (const char* dir = std::getenv("GRIDMERE_SCREENSHOT_DIR")) {
      window.show();
      QApplication::processEvents();
      const QString style = QApplication::style()->name();
      window.grab().save(QString::fromLocal8Bit(dir) + u"/form-"_qs + style + u"-"_qs +
                         QString::fromLatin1(f.name) + u".png"_qs);
    }
  }
}

// A large font on a small screen (15 pt at twice the scale on 800x600, which CTest also
// runs) still gives a window that fits the screen's work area with its title bar.
TEST_F(FormSizing, TheWindowFitsTheScreen) {
  QFont large = QApplication::font();
  large.setPointSizeF(15.0);
  const QWidget& window = BuildWith(large);
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(window.width(), room.width());
  EXPECT_LE(window.height() + 40, room.height());
}

}  // namespace
}  // namespace gridmere

// SPDX-License-Identifier: MIT
// What a screen reader hears of a result: a control of no size that assistive
// technologies see as a notification, and speak when it appears. Orca 43 says a
// notification that is shown by its name; it cannot say a changed description or name
// from Qt 6.4, whose change events carry no text.
#pragma once

#include <QString>
#include <QWidget>

namespace gridmere {

class Notice : public QWidget {
 public:
  // A hidden notice at the window's top left corner, taking no room.
  explicit Notice(QWidget& window);

  // Shows the notice anew with text as its name: screen readers say it, also when it
  // is the text said last.
  void Say(const QString& text);

  // Hides the notice and takes its text away.
  void Withdraw();
};

}  // namespace gridmere

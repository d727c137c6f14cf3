// SPDX-License-Identifier: MIT
#include "kit/notice.h"

#include "kit/accessible_role.h"

namespace gridmere {

// Speaks a result by hiding, renaming and showing a widget of zero size, so a repeated text counts
// as appearing again.
Notice::Notice(QWidget& window) : QWidget(&window) {
  SeeInRole<Notice, QAccessible::Notification>();
  setGeometry(0, 0, 0, 0);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void Notice::Say(const QString& text) {
  hide();
  setAccessibleName(text);
  show();
}

void Notice::Withdraw() {
  hide();
  setAccessibleName(QString());
}

}  // namespace gridmere

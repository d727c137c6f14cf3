// SPDX-License-Identifier: MIT
#include "kit/notice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace gridmere {

namespace {

class NoticeAccessible : public QAccessibleWidget {
 public:
  explicit NoticeAccessible(QWidget* notice)
      : QAccessibleWidget(notice, QAccessible::Notification) {}
};

QAccessibleInterface* NoticeAccessibleFor(const QString&, QObject* object) {
  auto* notice = dynamic_cast<Notice*>(object);
  return notice != nullptr ? new NoticeAccessible(notice) : nullptr;
}

}  // namespace

Notice::Notice(QWidget& window) : QWidget(&window) {
  static const bool installed = [] {
    QAccessible::installFactory(NoticeAccessibleFor);
    return true;
  }();
  static_cast<void>(installed);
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

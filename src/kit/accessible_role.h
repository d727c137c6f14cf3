// SPDX-License-Identifier: MIT
// Screen readers' view of a widget class of the kit's own: every widget of class W is
// seen in role R, as a plain widget otherwise.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QString>

namespace gridmere {

template <class W, QAccessible::Role R>
QAccessibleInterface* AccessibleInRole(const QString&, QObject* object) {
  auto* widget = dynamic_cast<W*>(object);
  return widget != nullptr ? new QAccessibleWidget(widget, R) : nullptr;
}

// Installs the factory of W's role, once however often it is called.
template <class W, QAccessible::Role R>
void SeeInRole() {
  static const bool installed = [] {
    QAccessible::installFactory(AccessibleInRole<W, R>);
    return true;
  }();
  static_cast<void>(installed);
}

}  // namespace gridmere

// SPDX-License-Identifier: MIT
#include "app/gridmere_icon.h"

#include <QPixmap>

#include "app/icons/gridmere-16.xpm"
#include "app/icons/gridmere-24.xpm"
#include "app/icons/gridmere-32.xpm"

namespace gridmere {

QIcon GridmereIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap(gridmere_32_xpm));
  icon.addPixmap(QPixmap(gridmere_24_xpm));
  icon.addPixmap(QPixmap(gridmere_16_xpm));
  return QIcon::fromTheme(QStringLiteral("gridmere"), icon);
}

}  // namespace gridmere

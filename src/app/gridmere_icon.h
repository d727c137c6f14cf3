// The program's icon: a map square with grid lines and a marker.
#pragma once

#include <QIcon>

namespace gridmere {

// The icon with its 32x32 and 16x16 images (8 of 16 possible colours each).
QIcon GridmereIcon();

}  // namespace gridmere

// SPDX-License-Identifier: MIT
// The program's icon: a map square with grid lines and a marker.
#pragma once

#include <QIcon>

namespace gridmere {

// The installed icon theme's "gridmere" when there is one (every size it holds, for a
// high-density taskbar), else the built-in 32, 24 and 16 px drawings (8 colours each,
// drawn for their size).
QIcon GridmereIcon();

}  // namespace gridmere

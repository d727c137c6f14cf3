// The radio buttons of one group as desktops have them: one stop of the Tab order.
#pragma once

#include <QButtonGroup>

namespace gridmere {

// Tab reaches only the checked button of group (the first when none is checked); the
// arrow keys move the check and the focus to the next or previous button, wrapping
// round, and click it as a user would.
void MakeOneTabStop(QButtonGroup* group);

}  // namespace gridmere

// SPDX-License-Identifier: MIT
// The radio buttons of one group as desktops have them: one stop of the Tab order.
#pragma once

#include <QButtonGroup>
#include <QRadioButton>

namespace gridmere {

// A radio button whose arrow keys move the check and the focus to the next or previous
// button of its group, wrapping round, and click it as a user would.
QRadioButton* MakeRadioButton(const QString& text, QWidget* parent);

// Tab reaches only the checked button of group (the first when none is checked), one
// made by MakeRadioButton.
void MakeOneTabStop(QButtonGroup* group);

// Moves the buttons of group, where they are on the window, into a panel of their own
// that draws nothing and that screen readers know as a group (its name set with
// setAccessibleName). Returns the panel.
QWidget* PutInPanel(QButtonGroup* group, QWidget& window);

}  // namespace gridmere

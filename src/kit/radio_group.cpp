// SPDX-License-Identifier: MIT
#include "kit/radio_group.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QRadioButton>

#include "kit/accessible_role.h"

namespace gridmere {

namespace {

// The checked button takes Tab; the others only a click.
void UpdateTabStop(QButtonGroup* group) {
  const QList<QAbstractButton*> buttons = group->buttons();
  QAbstractButton* stop = group->checkedButton();
  if (stop == nullptr && !buttons.isEmpty()) stop = buttons.front();
  for (QAbstractButton* button : buttons) {
    button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

// A radio button whose arrow keys move the check within its group, wrapping round.
class GroupRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int step = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up      ? -1
                     : event->key() == Qt::Key_Right || event->key() == Qt::Key_Down ? 1
                                                                                     : 0;
    if (step == 0 || event->modifiers() != Qt::NoModifier || group() == nullptr) {
      QRadioButton::keyPressEvent(event);
      return;
    }
    const QList<QAbstractButton*> buttons = group()->buttons();
    const qsizetype count = buttons.size();
    qsizetype index = buttons.indexOf(this);
    for (qsizetype tried = 1; tried < count; ++tried) {
      index = (index + step + count) % count;
      QAbstractButton* next = buttons[index];
      if (next->isVisible() && next->isEnabled()) {
        next->setFocus(Qt::OtherFocusReason);
        next->click();
        break;
      }
    }
    event->accept();
  }
};

// The panel of a group's buttons, and what screen readers see of it: a group.
class RadioPanel : public QWidget {
 public:
  using QWidget::QWidget;
};

}  // namespace

QWidget* PutInPanel(QButtonGroup* group, QWidget& window) {
  SeeInRole<RadioPanel, QAccessible::Grouping>();
  QRect bounds;
  for (const QAbstractButton* button : group->buttons()) bounds |= button->geometry();
  auto* panel = new RadioPanel(&window);
  panel->setGeometry(bounds);
  for (QAbstractButton* button : group->buttons()) {
    const bool hidden = button->isHidden();
    const QPoint place = button->pos() - bounds.topLeft();
    button->setParent(panel);
    button->move(place);
    button->setHidden(hidden);
  }
  return panel;
}

QRadioButton* MakeRadioButton(const QString& text, QWidget* parent) {
  return new GroupRadioButton(text, parent);
}

void MakeOneTabStop(QButtonGroup* group) {
  QObject::connect(group, &QButtonGroup::buttonToggled, group, [group] { UpdateTabStop(group); });
  UpdateTabStop(group);
}

}  // namespace gridmere

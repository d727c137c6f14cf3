// SPDX-License-Identifier: MIT
#include "kit/message_box.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <utility>

namespace gridmere {
namespace {

MessageBoxHandler& CurrentHandler() {
  static MessageBoxHandler handler;
  return handler;
}

QMessageBox::Icon IconOf(std::uint32_t flags) {
  switch (flags & 0xF0) {
    case 0x10:
      return QMessageBox::Critical;
    case 0x20:
      return QMessageBox::Question;
    case 0x30:
      return QMessageBox::Warning;
    case 0x40:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

int ShowRealBox(const MessageBoxRequest& request) {
  QMessageBox box(IconOf(request.flags), QString::fromStdU16String(request.caption),
                  QString::fromStdU16String(request.text), QMessageBox::Ok, request.owner);
  // The form's font, which it may have made smaller to fit the screen.
  if (request.owner != nullptr) box.setFont(request.owner->font());
  if (!request.informative.empty()) {
    box.setInformativeText(QString::fromStdU16String(request.informative));
  }
  box.exec();
  return kMessageResultOk;
}

}  // namespace

int MessageBox(QWidget* owner, std::u16string_view text, std::u16string_view caption,
               std::uint32_t flags, std::u16string_view informative) {
  MessageBoxRequest request{owner, std::u16string(text), std::u16string(caption), flags,
                            std::u16string(informative)};
  if (CurrentHandler()) return CurrentHandler()(request);
  return ShowRealBox(request);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  return std::exchange(CurrentHandler(), std::move(handler));
}

}  // namespace gridmere

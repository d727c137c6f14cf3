// SPDX-License-Identifier: MIT
#include "kit/field_exchange.h"

#include <QCoreApplication>
#include <QString>
#include <new>

#include "kit/dialog.h"
#include "kit/edit_control.h"
#include "kit/message_box.h"

namespace gridmere {

FieldExchange::FieldExchange(Dialog& dialog, ExchangeDirection direction)
    : dialog_(dialog), direction_(direction) {}

void FieldExchange::Text(int controlId, std::u16string& field, int maxCharacters) {
  if (failed_) return;
  auto* edit = dynamic_cast<EditControl*>(dialog_.Control(controlId));
  if (edit == nullptr) {
    FailInternal();
    return;
  }
  try {
    if (direction_ == ExchangeDirection::ToControls) {
      const QString text = QString::fromStdU16String(field);
      if (edit->text() != text) edit->setText(text);
      edit->SetTypingLimit(maxCharacters);
      return;
    }
    field = edit->text().toStdU16String();
    if (field.size() > static_cast<std::size_t>(maxCharacters)) {
      FailLength(controlId, maxCharacters);
    }
  } catch (const std::bad_alloc&) {
    FailInternal();
  }
}

// Both boxes are titled with the program's name.
void FieldExchange::FailLength(int controlId, int maxCharacters) {
  failed_ = true;
  MessageBox(dialog_.Window(),
             QStringLiteral("Please enter no more than %1 characters.")
                 .arg(maxCharacters)
                 .toStdU16String(),
             QCoreApplication::applicationName().toStdU16String(),
             kMessageOk | kMessageIconWarning);
  dialog_.FocusControl(controlId);
}

void FieldExchange::FailInternal() {
  failed_ = true;
  MessageBox(dialog_.Window(), u"Internal application error.",
             QCoreApplication::applicationName().toStdU16String(), kMessageOk | kMessageIconError);
}

}  // namespace gridmere

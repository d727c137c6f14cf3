// SPDX-License-Identifier: MIT
// One run of text exchange between a form's fields and its edit controls.
#pragma once

#include <string>

namespace gridmere {

class Dialog;
class EditControl;

enum class ExchangeDirection { ToControls, FromControls };

class FieldExchange {
 public:
  FieldExchange(Dialog& dialog, ExchangeDirection direction);

  // To the controls: sets the control's text when it differs from field, then its
  // typing limit to maxCharacters. From the controls: field takes the whole text;
  // a text longer than maxCharacters shows the length message, selects the text in
  // the focused control and fails the exchange. Once failed, later calls do nothing;
  // any other failure shows the internal-error message.
  void Text(int controlId, std::u16string& field, int maxCharacters);

  // True while no field has failed.
  bool Succeeded() const { return !failed_; }

 private:
  void FailLength(int controlId, int maxCharacters);
  void FailInternal();

  Dialog& dialog_;
  ExchangeDirection direction_;
  bool failed_ = false;
};

}  // namespace gridmere

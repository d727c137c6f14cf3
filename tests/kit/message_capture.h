// SPDX-License-Identifier: MIT
// Takes the message boxes of a test instead of showing them.
#pragma once

#include <vector>

#include "kit/message_box.h"

namespace gridmere {

class MessageCapture {
 public:
  MessageCapture()
      : previous_(SetMessageBoxHandler([this](const MessageBoxRequest& request) {
          boxes.push_back(request);
          return kMessageResultOk;
        })) {}
  ~MessageCapture() { SetMessageBoxHandler(previous_); }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  std::vector<MessageBoxRequest> boxes;

 private:
  MessageBoxHandler previous_;
};

}  // namespace gridmere

// SPDX-License-Identifier: MIT
// The one function every message box of the program goes through, so that tests can
// take the boxes instead of running their modal loops.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace gridmere {

inline constexpr std::uint32_t kMessageOk = 0x00;  // one OK button
inline constexpr std::uint32_t kMessageIconError = 0x10;
inline constexpr std::uint32_t kMessageIconWarning = 0x30;
inline constexpr std::uint32_t kMessageIconInformation = 0x40;
inline constexpr int kMessageResultOk = 1;

struct MessageBoxRequest {
  QWidget* owner;  // the box is modal to this window; may be null
  std::u16string text;
  std::u16string caption;
  std::uint32_t flags;         // icon bits | button bits (only OK is offered)
  std::u16string informative;  // more, under the text; empty for none
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows a modal box with one OK button and the icon of flags, informative (when not
// empty) as its informative text; returns kMessageResultOk.
int MessageBox(QWidget* owner, std::u16string_view text, std::u16string_view caption,
               std::uint32_t flags, std::u16string_view informative = {});

// Makes handler take every later box in place of the real one (an empty handler puts
// the real one back); returns the handler that was in place.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace gridmere

// SPDX-License-Identifier: MIT
// A dialog described as data: caption, size and font, and one row per control with
// its kind, id, text, position and size in dialog units, and its style bits.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace gridmere {

enum class ControlKind { Edit, PushButton, Label, RadioButton };

// Style bits of a control, as the template carries them.
inline constexpr std::uint32_t kStyleChild = 0x40000000;    // a control inside the form
inline constexpr std::uint32_t kStyleVisible = 0x10000000;  // shown at creation
inline constexpr std::uint32_t kStyleBorder = 0x00800000;
inline constexpr std::uint32_t kStyleGroup = 0x00020000;  // starts a radio group
inline constexpr std::uint32_t kStyleTabStop = 0x00010000;
inline constexpr std::uint32_t kEditCentre = 0x0001;
inline constexpr std::uint32_t kEditRight = 0x0002;
inline constexpr std::uint32_t kEditUpperCase = 0x0008;  // typed letters upper-cased
inline constexpr std::uint32_t kEditAutoScroll = 0x0080;
inline constexpr std::uint32_t kEditDigitsOnly = 0x2000;   // refuses all but 0-9
inline constexpr std::uint32_t kButtonAutoRadio = 0x0009;  // a radio button that checks itself

// The id of controls that no code looks up (labels).
inline constexpr int kNoControlId = -1;

struct ControlTemplate {
  ControlKind kind;
  int id;
  std::u16string_view text;
  int x, y;           // dialog units from the top left of the client area
  int width, height;  // dialog units
  std::uint32_t style;
};

// The form takes the desktop's font, and its dialog units follow that font.
struct DialogTemplate {
  std::u16string_view caption;
  int width, height;  // dialog units, client area
  std::span<const ControlTemplate> controls;
};

}  // namespace gridmere

// SPDX-License-Identifier: MIT
#include "codec/look_alikes.h"

namespace gridmere {

namespace {

// The one ASCII character (or mark) c stands for, or 0 when it stands for itself.
char16_t StandIn(char16_t c) {
  if (c == u'\u00A0' || (c >= u'\u2000' && c <= u'\u200A') || c == u'\u202F' || c == u'\u205F') {
    return u' ';
  }
  if ((c >= u'\u2010' && c <= u'\u2015') || c == u'\u2212' || c == u'\uFE63' || c == u'\uFF0D') {
    return u'-';
  }
  if (c == u'\u201D') {
    return u'"';
  }
  if (c == u'\u02DA') {
    return u'\u00B0';
  }
  return 0;
}

// Whether c, written twice, is a seconds mark.
bool IsHalfSecondsMark(char16_t c) { return c == u'\'' || c == u'\u2019' || c == u'\u2032'; }

}  // namespace

std::u16string_view WithoutLookAlikes(std::u16string_view text, std::u16string& buffer) {
  std::size_t first = 0;
  for (; first < text.size(); ++first) {
    const char16_t c = text[first];
    if ((c >= 0x80 && StandIn(c) != 0) ||
        (IsHalfSecondsMark(c) && first + 1 < text.size() && text[first + 1] == c)) {
      break;
    }
  }
  if (first == text.size()) {
    return text;
  }
  buffer.assign(text.substr(0, first));
  for (std::size_t i = first; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHalfSecondsMark(c) && i + 1 < text.size() && text[i + 1] == c) {
      buffer.push_back(u'"');
      ++i;
    } else if (const char16_t standIn = c >= 0x80 ? StandIn(c) : char16_t{0}; standIn != 0) {
      buffer.push_back(standIn);
    } else {
      buffer.push_back(c);
    }
  }
  return buffer;
}

}  // namespace gridmere

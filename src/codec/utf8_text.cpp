// SPDX-License-Identifier: MIT
#include "codec/utf8_text.h"

namespace gridmere {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence a lead byte opens, 0 for a byte no sequence starts with.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

void AppendCodePoint(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = SequenceLength(lead);
    if (length == 0 || size - i < length) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if (!IsContinuation(bytes[i + k])) {
        return false;
      }
    }
    // The second byte bounds what the lead allows: no overlong three- and four-byte
    // forms, no surrogates (U+D800..U+DFFF), nothing past U+10FFFF.
    const unsigned char second = bytes[i + 1];
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
      return false;
    }
    i += length;
  }
  return true;
}

void AppendUtf16(std::string_view text, std::u16string& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  // The leading ASCII, nearly always the whole text, unit for byte.
  std::size_t i = 0;
  while (i < size && bytes[i] < 0x80) {
    ++i;
  }
  const std::size_t start = out.size();
  out.resize(start + i);
  for (std::size_t k = 0; k < i; ++k) {
    out[start + k] = static_cast<char16_t>(bytes[k]);
  }
  while (i < size) {
    const std::size_t length = SequenceLength(bytes[i]);
    const char32_t lead = bytes[i];
    char32_t c = length == 1 ? lead : (lead & (0x7FU >> length));
    for (std::size_t k = 1; k < length; ++k) {
      const char32_t next = bytes[i + k];
      c = (c << 6) | (next & 0x3FU);
    }
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
    i += length;
  }
}

void AppendUtf8(std::u16string_view text, std::string& out) {
  constexpr char32_t kReplacement = 0xFFFD;
  // The ASCII start of the text, which is all of it nearly always, in one go.
  std::size_t ascii = 0;
  while (ascii < text.size() && text[ascii] < 0x80) {
    ++ascii;
  }
  const std::size_t start = out.size();
  out.resize(start + ascii);
  for (std::size_t i = 0; i < ascii; ++i) {
    out[start + i] = static_cast<char>(text[i]);
  }
  for (std::size_t i = ascii; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      const char32_t high = unit - 0xD800;
      const char32_t low = text[i + 1] - 0xDC00;
      AppendCodePoint(0x10000 + ((high << 10) | low), out);
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendCodePoint(kReplacement, out);
    } else {
      AppendCodePoint(unit, out);
    }
  }
}

}  // namespace gridmere

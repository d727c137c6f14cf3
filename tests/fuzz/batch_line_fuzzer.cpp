// SPDX-License-Identifier: MIT
// Fuzzes the command-line tool's batch lines: any bytes through the line parser and
// the library, in both directions and with every transform (OSTN15 included). It never crashes
// or hangs; every refusal is one of the program's messages; every line gives exactly one line of
// valid UTF-8 output; and a converter that has just converted another line answers as a fresh one
// does, so that no line's fields leak into the next.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "cli/line_converter.h"
#include "codec/utf8_text.h"
#include "fuzz_support.h"

namespace gridmere {
namespace {

using fuzz::Check;

const std::set<std::string>& ProgramMessages() {
  static const std::set<std::string> messages = [] {
    std::set<std::string> all;
    for (const Status error :
         {Status::LatitudeMissing, Status::LongitudeMissing, Status::LatitudeDirection,
          Status::LongitudeDirection, Status::InvalidLatitude, Status::InvalidLongitude,
          Status::OutsideGrid, Status::InvalidGridLetters, Status::BadGridReference,
          Status::OutsideOstn15Area, Status::GridReferenceMissing, Status::InvalidHeight,
          Status::HeightOutsideOsgm15}) {
      all.insert(RefusalText(Refusal(Error{error, {}})));
    }
    for (const TextFault fault :
         {TextFault::LineTooLong, TextFault::NulByte, TextFault::InvalidUtf8}) {
      all.insert(RefusalText(Refusal(fault)));
    }
    return all;
  }();
  return messages;
}

bool IsOneLine(const std::string& out) { return !out.empty() && out.find('\n') == out.size() - 1; }

void CheckLines(const ConversionSettings& settings, std::string_view previous,
                std::string_view line) {
  LineConverter fresh(settings);
  std::string out;
  Refusal refusal;
  if (fresh.Convert(line, out, refusal)) {
    Check(IsOneLine(out), "a converted line gives one line");
    Check(IsValidUtf8(out), "output is valid UTF-8");
  } else {
    Check(out.empty(), "a refusal writes nothing");
    const std::string message = RefusalText(refusal);
    Check(ProgramMessages().count(message.substr(0, message.find(": "))) == 1,
          "a refusal is one of the program's messages, with or without a detail");
  }

  std::string alone;
  LineConverter(settings).ConvertBatchLine(line, alone);
  Check(IsOneLine(alone), "a batch line gives one line");
  Check(IsValidUtf8(alone), "batch output is valid UTF-8");

  LineConverter reused(settings);
  std::string ignored;
  reused.ConvertBatchLine(previous, ignored);
  std::string after;
  reused.ConvertBatchLine(line, after);
  Check(after == alone, "a line converts the same after another line");
}

}  // namespace
}  // namespace gridmere

// Input: one batch line, or two separated by the first '\n' (the first then converts
// just before the second on the same converter).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gridmere;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  const std::string_view previous = split == std::string_view::npos ? "" : input.substr(0, split);
  const std::string_view line = split == std::string_view::npos ? input : input.substr(split + 1);
  for (const Direction direction : {Direction::ToGridRef, Direction::ToLatLong}) {
    for (const Transform transform : {Transform::Helmert, Transform::None, Transform::Ostn15}) {
      ConversionSettings settings;
      settings.direction = direction;
      settings.request.transform = transform;
      CheckLines(settings, previous, line);
      settings.style.json = true;
      settings.request.digits = 6;
      settings.request.point = SquarePoint::CentreAlways;
      CheckLines(settings, previous, line);
    }
  }
  return 0;
}

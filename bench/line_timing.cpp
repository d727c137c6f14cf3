// SPDX-License-Identifier: MIT
// Nanoseconds for one line through the library's value API (read, convert, the
// result's text), as the page's module and gridmere-cli convert a line, on the same
// lines wherever it runs: the page's budget compares this program built as
// WebAssembly (run by node) with the native build. Prints "to-grid NS" and
// "to-latlong NS", each the median of several rounds.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gridmere/gridmere.hpp"

namespace {

using gridmere::Transform;

constexpr int kLines = 4096;
constexpr int kRounds = 7;
constexpr int kPassesPerRound = 10;

// Positions spread over Great Britain in decimal degrees with letters, the same on
// every platform (a fixed linear congruential sequence, printed with 7 decimals).
std::vector<std::string> PositionLines() {
  std::uint32_t state = 20261222U;
  const auto next = [&state] {
    state = state * 1664525U + 1013904223U;
    return static_cast<double>(state >> 8) / 16777216.0;
  };
  std::vector<std::string> lines;
  std::array<char, 64> text{};
  for (int i = 0; i < kLines; ++i) {
    const double latitude = 50.1 + next() * 8.4;
    const double longitude = -5.5 + next() * 7.2;
    const int length =
        std::snprintf(text.data(), text.size(), "%.7fN %.7f%c", latitude,
                      longitude < 0.0 ? -longitude : longitude, longitude < 0.0 ? 'W' : 'E');
    lines.emplace_back(text.data(), text.data() + length);  // ASCII: one unit a char
  }
  return lines;
}

// One line converted and its result appended to out, as the page's module does.
void ToGridLine(const std::string& line, std::string& out) {
  gridmere::LatLong position;
  gridmere::EastNorth grid;
  if (gridmere::ParsePosition(line, position).ok() &&
      gridmere::ToGrid(position, Transform::Helmert, grid).ok()) {
    static_cast<void>(gridmere::AppendGridRef(grid, 10, out));
  }
  out.push_back('\n');
}

void ToLatLongLine(const std::string& line, std::string& out) {
  gridmere::GridSquare square;
  gridmere::LatLong position;
  if (gridmere::ParseGridRef(line, square).ok() &&
      gridmere::ToLatLong({square.easting, square.northing}, Transform::Helmert, position).ok()) {
    gridmere::AppendPosition(position, gridmere::DisplayFormat::FormatDegMinSec, out);
  }
  out.push_back('\n');
}

// Median nanoseconds a line for convert over lines; out holds the last pass's text.
template <typename Convert>
double NanosecondsPerLine(Convert convert, const std::vector<std::string>& lines,
                          std::string& out) {
  std::array<double, kRounds> rounds{};
  for (double& round : rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < kPassesPerRound; ++pass) {
      out.clear();
      for (const std::string& line : lines) {
        convert(line, out);
      }
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    round = elapsed.count() / (kPassesPerRound * static_cast<double>(lines.size()));
  }
  std::sort(rounds.begin(), rounds.end());
  return rounds[kRounds / 2];
}

}  // namespace

int main() {
  const std::vector<std::string> positions = PositionLines();
  std::string out;
  const double toGridNs = NanosecondsPerLine(ToGridLine, positions, out);

  // The references of those positions, as the conversion wrote them.
  std::vector<std::string> refs;
  for (std::size_t begin = 0; begin < out.size();) {
    const std::size_t end = out.find('\n', begin);
    refs.push_back(out.substr(begin, end - begin));
    begin = end + 1;
  }
  const double toLatLongNs = NanosecondsPerLine(ToLatLongLine, refs, out);
  std::printf("to-grid %.1f\nto-latlong %.1f\n", toGridNs, toLatLongNs);
  return 0;
}

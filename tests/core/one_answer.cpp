// SPDX-License-Identifier: MIT
// The C++ face of the one-answer table: each line "DIRECTION<TAB>TEXT" of standard input
// answered through the public C++ API alone with its defaults (gridmere::Request{}), one
// line each: the reference or the latitude and longitude, or "error: MESSAGE".
#include <gridmere/gridmere.hpp>
#include <iostream>
#include <string>

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) {
      continue;
    }
    const std::string text = line.substr(tab + 1);
    const gridmere::Request request;
    gridmere::Error error;
    std::string answer;
    if (line.compare(0, tab, "to-grid") == 0) {
      gridmere::LatLong read;
      gridmere::GridResult result;
      error = gridmere::ConvertPositionText(text, request, read, result);
      answer = result.reference;
    } else {
      gridmere::PositionResult result;
      error = gridmere::ConvertReference(text, request, result);
      gridmere::AppendNumber(result.position.latitude, answer);
      answer += ',';
      gridmere::AppendNumber(result.position.longitude, answer);
    }
    std::cout << (error.ok() ? answer : "error: " + error.Message()) << '\n';
  }
  return 0;
}

// SPDX-License-Identifier: MIT
// The grid's convergence and scale against GeographicLib's TransverseMercatorProj
// (Debian's geographiclib-tools), run for real with the National Grid's projection on
// Airy 1830: the same series to the sixth order, so they agree to rounding.
#include "geodesy/grid_factors.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace gridmere {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// The tool's output for input (one "latitude longitude" a line): x, y, convergence and
// scale a line.
::testing::AssertionResult RunTool(const std::string& input, std::string& output) {
  const File in(std::tmpfile(), &std::fclose);
  const File out(std::tmpfile(), &std::fclose);
  if (!in || !out || std::fwrite(input.data(), 1, input.size(), in.get()) != input.size() ||
      std::fflush(in.get()) != 0 || lseek(fileno(in.get()), 0, SEEK_SET) != 0) {
    return ::testing::AssertionFailure() << "cannot write the tool's input";
  }
  // Airy 1830's flattening, (a - b) / a, as the tool takes it.
  std::vector<std::string> words{GRIDMERE_TMPROJ_PATH,
                                 "-k",
                                 "0.9996012717",
                                 "-l",
                                 "-2",
                                 "-e",
                                 "6377563.396",
                                 "0.003340850521903549",
                                 "-p",
                                 "16"};
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(in.get()), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(out.get()), STDOUT_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return ::testing::AssertionFailure() << "TransverseMercatorProj failed";
  }
  std::fseek(out.get(), 0, SEEK_SET);
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, out.get())) > 0) {
    output.append(buffer, count);
  }
  return ::testing::AssertionSuccess();
}

TEST(GridFactors, MatchGeographicLibsTransverseMercator) {
  std::vector<std::pair<double, double>> points;
  std::string input;
  for (int i = 0; i < 15; ++i) {
    for (int j = 0; j < 15; ++j) {
      // 49.8 to 61 N, 8.5 W to 2 E, written as the decimals the tool reads.
      const std::string lat = std::to_string(49.8 + 0.8 * i);
      const std::string lon = std::to_string(-8.5 + 0.75 * j);
      points.emplace_back(std::strtod(lat.c_str(), nullptr), std::strtod(lon.c_str(), nullptr));
      input.append(lat).append(" ").append(lon).append("\n");
    }
  }
  std::string output;
  ASSERT_TRUE(RunTool(input, output));
  std::istringstream lines(output);
  for (const auto& [latitude, longitude] : points) {
    std::string x;
    std::string y;
    std::string convergence;
    std::string scale;
    ASSERT_TRUE(lines >> x >> y >> convergence >> scale);
    double ours = 0.0;
    double oursScale = 0.0;
    GridFactorsAt(latitude, longitude, ours, oursScale);
    EXPECT_NEAR(ours, std::strtod(convergence.c_str(), nullptr), 1e-12)
        << latitude << " " << longitude;
    EXPECT_NEAR(oursScale, std::strtod(scale.c_str(), nullptr), 1e-14)
        << latitude << " " << longitude;
  }
}

}  // namespace
}  // namespace gridmere

// SPDX-License-Identifier: MIT
// gridmere-cli's command line, resolved into what the run does: the one place where
// arguments become settings, so that tests reach it without the binary.
#pragma once

#include <string>
#include <vector>

#include "cli/csv_batch.h"
#include "cli/settings.h"

namespace gridmere {

// What the arguments ask for.
struct Invocation {
  ConversionSettings settings;
  unsigned jobs = 1;
  bool csv = false;
  CsvColumns columns;              // with csv
  std::vector<std::string> words;  // the position or reference given, if any
  std::string input;               // the file to read, "" or "-" for standard input
  std::string output;              // the file to write, "" or "-" for standard output
};

// How reading the arguments ended: go on with the invocation, or end at once with
// exitCode, after printing output (the help or the version) on standard output and
// error (a usage error with the usage after it) on standard error.
struct ArgumentsOutcome {
  bool run = false;
  int exitCode = 0;
  std::string output;
  std::string error;
};

// Resolves the arguments (argv without the program's name) into invocation.
ArgumentsOutcome ResolveArguments(const std::vector<std::string>& arguments,
                                  Invocation& invocation);

}  // namespace gridmere

// SPDX-License-Identifier: MIT
// gridmere-cli: converts between WGS84 (or OSGB36, or ETRS89) latitude/longitude and
// Ordnance Survey National Grid references from a shell, one position from the
// arguments or one per line of standard input, through the library's value API.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch_runner.h"
#include "cli/csv_batch.h"
#include "cli/line_converter.h"
#include "cli/output_file.h"
#include "cli/stream_io.h"
#include "cli/system_io.h"

namespace {

using gridmere::ConversionSettings;

constexpr int kExitFailed = 1;  // a position failed, or the input or output did
constexpr int kExitUsage = 2;

void Report(const std::string& message) {
  int ignored = 0;
  gridmere::WriteAll(gridmere::kStandardError, "error: " + message + "\n", ignored);
}

// Where a run reads and writes, and the names its messages give them.
struct Streams {
  int input = gridmere::kStandardInput;
  int output = gridmere::kStandardOutput;
  std::string inputName = "standard input";
  std::string outputName = "standard output";
};

// How a run ended: its exit status, and whether all its output was written, so that
// an output file may be put in place.
struct Ending {
  int exitCode = 0;
  bool complete = true;
};

// Reports the failures of the input and output of a batch; true when there were none.
bool ReportStreams(const gridmere::BatchOutcome& outcome, const Streams& streams) {
  if (outcome.readError != 0) {
    Report("cannot read " + streams.inputName + ": " + std::strerror(outcome.readError));
  }
  if (outcome.utf16) {
    Report(std::string(gridmere::kUtf16Input));
  }
  // A reader that has gone away (a closed pipe) has what it wanted: end quietly.
  if (outcome.writeError != 0 && outcome.writeError != EPIPE) {
    Report("cannot write " + streams.outputName + ": " + std::strerror(outcome.writeError));
  }
  return outcome.readError == 0 && outcome.writeError == 0 && !outcome.utf16;
}

// Whether word names a file rather than a position or reference: an existing file, a
// path, or a name with an extension ("points.txt").
bool NamesAFile(const std::string& word) {
  if (gridmere::IsRegularFile(word)) {
    return true;
  }
  const std::size_t dot = word.rfind('.');
  if (word.find('/') != std::string::npos || dot == std::string::npos || dot == 0 ||
      word.size() - dot < 3) {
    return false;
  }
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  for (std::size_t i = dot + 1; i < word.size(); ++i) {
    if (!letter(word[i]) && !(i > dot + 1 && word[i] >= '0' && word[i] <= '9')) {
      return false;
    }
  }
  return true;
}

// One position from the words of the command line, joined by spaces. A CR that ends
// a word (from a script written on Windows) is dropped, as at the end of an input line.
Ending ConvertArguments(const std::vector<std::string>& words, const ConversionSettings& settings,
                        const Streams& streams) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) {
      line.push_back(' ');
    }
    line += word;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
  }
  gridmere::LineConverter converter(settings);
  std::string out;
  gridmere::Refusal refusal;
  const bool converted = converter.Convert(line, out, refusal);
  if (!converted && words.size() == 1 && NamesAFile(words.front())) {
    const bool toGrid = settings.direction == gridmere::Direction::ToGridRef;
    Report("'" + words.front() + "' is no " + (toGrid ? "position" : "grid reference") +
           ": to convert the lines of a file, use --input " + words.front());
    return Ending{kExitUsage, false};
  }
  if (!converted) {
    gridmere::AppendRefusal(refusal, settings.style, out);
  }
  // A refusal goes to standard error, except in JSON, where every answer is an object
  // on the output.
  const int fd = converted || settings.style.json ? streams.output : gridmere::kStandardError;
  int writeError = 0;
  if (!gridmere::WriteAll(fd, out, writeError) && writeError != EPIPE) {
    Report("cannot write " + streams.outputName + ": " + std::strerror(writeError));
  }
  return Ending{converted && writeError == 0 ? 0 : kExitFailed, writeError == 0};
}

Ending ConvertLines(const ConversionSettings& settings, unsigned jobs, const Streams& streams) {
  const gridmere::BatchOutcome outcome =
      gridmere::RunBatch(streams.input, streams.output, settings, jobs);
  const bool complete = ReportStreams(outcome, streams);
  return Ending{complete && outcome.failedLines == 0 ? 0 : kExitFailed, complete};
}

Ending ConvertCsv(const ConversionSettings& settings, const gridmere::CsvColumns& columns,
                  unsigned jobs, const Streams& streams) {
  const gridmere::CsvOutcome outcome =
      gridmere::RunCsv(streams.input, streams.output, settings, columns, jobs);
  if (!outcome.fault.empty()) {
    Report(outcome.fault);
  }
  if (outcome.usageFault) {
    return Ending{kExitUsage, false};
  }
  const bool complete = ReportStreams(outcome.batch, streams);
  const bool ok = complete && outcome.batch.failedLines == 0 && outcome.fault.empty();
  return Ending{ok ? 0 : kExitFailed, complete};
}

// Closes the input file it holds.
struct InputFile {
  int fd = -1;
  ~InputFile() {
    if (fd >= 0) {
      gridmere::CloseFile(fd);
    }
  }
};

int Run(int argc, char** argv) {
  gridmere::PrepareStandardStreams();

  gridmere::Invocation invocation;
  const gridmere::ArgumentsOutcome outcome =
      gridmere::ResolveArguments(gridmere::ProgramArguments(argc, argv), invocation);
  int ignored = 0;
  gridmere::WriteAll(gridmere::kStandardOutput, outcome.output, ignored);
  gridmere::WriteAll(gridmere::kStandardError, outcome.error, ignored);
  if (!outcome.run) {
    return outcome.exitCode;
  }

  Streams streams;
  InputFile input;
  if (!invocation.input.empty() && invocation.input != "-") {
    input.fd = gridmere::OpenToRead(invocation.input);
    if (input.fd < 0) {
      Report("cannot read " + invocation.input + ": " + std::strerror(errno));
      return kExitFailed;
    }
    streams.input = input.fd;
    streams.inputName = invocation.input;
  }
  gridmere::OutputFile output;
  const bool toFile = !invocation.output.empty() && invocation.output != "-";
  if (toFile) {
    if (!output.Open(invocation.output)) {
      Report(output.error());
      return kExitFailed;
    }
    streams.output = output.fd();
    streams.outputName = invocation.output;
  }

  const Ending ending =
      invocation.csv ? ConvertCsv(invocation.settings, invocation.columns, invocation.jobs, streams)
      : !invocation.words.empty() ? ConvertArguments(invocation.words, invocation.settings, streams)
                                  : ConvertLines(invocation.settings, invocation.jobs, streams);
  if (toFile && ending.complete && !output.Keep()) {
    Report(output.error());
    return kExitFailed;
  }
  return ending.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  // Out of memory, or no threads to be had for --jobs.
  try {
    return Run(argc, argv);
  } catch (const std::exception& failure) {
    Report(failure.what());
  } catch (...) {
    Report("unexpected failure");
  }
  return kExitFailed;
}

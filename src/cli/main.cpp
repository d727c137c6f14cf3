// gridmere-cli: converts between WGS84 (or OSGB36, or ETRS89) latitude/longitude and
// Ordnance Survey National Grid references from a shell, one position from the
// arguments or one per line of standard input, through the library's value API.
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch_runner.h"
#include "cli/csv_batch.h"
#include "cli/line_converter.h"
#include "cli/stream_io.h"

namespace {

using gridmere::ConversionSettings;

constexpr int kExitFailed = 1;  // a position failed, or the input or output did
constexpr int kExitUsage = 2;

void Report(const std::string& message) {
  int ignored = 0;
  gridmere::WriteAll(STDERR_FILENO, "error: " + message + "\n", ignored);
}

// One position from the words of the command line, joined by spaces. A CR that ends
// a word (from a script written on Windows) is dropped, as at the end of an input line.
int ConvertArguments(const std::vector<std::string>& words, const ConversionSettings& settings) {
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
  if (!converted) {
    gridmere::AppendRefusal(refusal, settings.style, out);
  }
  // A refusal goes to standard error, except in JSON, where every answer is an object
  // on standard output.
  const int fd = converted || settings.style.json ? STDOUT_FILENO : STDERR_FILENO;
  int writeError = 0;
  if (!gridmere::WriteAll(fd, out, writeError) && writeError != EPIPE) {
    Report(std::string("cannot write the output: ") + std::strerror(writeError));
  }
  return converted && writeError == 0 ? 0 : kExitFailed;
}

int ConvertStandardInput(const ConversionSettings& settings, unsigned jobs) {
  const gridmere::BatchOutcome outcome =
      gridmere::RunBatch(STDIN_FILENO, STDOUT_FILENO, settings, jobs);
  if (outcome.readError != 0) {
    Report(std::string("cannot read standard input: ") + std::strerror(outcome.readError));
  }
  // A reader that has gone away (a closed pipe) has what it wanted: end quietly.
  if (outcome.writeError != 0 && outcome.writeError != EPIPE) {
    Report(std::string("cannot write standard output: ") + std::strerror(outcome.writeError));
  }
  const bool ok = outcome.failedLines == 0 && outcome.readError == 0 && outcome.writeError == 0;
  return ok ? 0 : kExitFailed;
}

int ConvertCsv(const ConversionSettings& settings, const gridmere::CsvColumns& columns,
               unsigned jobs) {
  const gridmere::CsvOutcome outcome =
      gridmere::RunCsv(STDIN_FILENO, STDOUT_FILENO, settings, columns, jobs);
  const gridmere::BatchOutcome& batch = outcome.batch;
  if (!outcome.fault.empty()) {
    Report(outcome.fault);
  }
  if (batch.readError != 0) {
    Report(std::string("cannot read standard input: ") + std::strerror(batch.readError));
  }
  if (batch.writeError != 0 && batch.writeError != EPIPE) {
    Report(std::string("cannot write standard output: ") + std::strerror(batch.writeError));
  }
  if (outcome.usageFault) {
    return kExitUsage;
  }
  const bool ok = batch.failedLines == 0 && batch.readError == 0 && batch.writeError == 0 &&
                  outcome.fault.empty();
  return ok ? 0 : kExitFailed;
}

int Run(int argc, char** argv) {
  // A closed output shows up as EPIPE from write instead of ending the process.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));

  gridmere::Invocation invocation;
  const gridmere::ArgumentsOutcome outcome =
      gridmere::ResolveArguments(std::vector<std::string>(argv + 1, argv + argc), invocation);
  int ignored = 0;
  gridmere::WriteAll(STDOUT_FILENO, outcome.output, ignored);
  gridmere::WriteAll(STDERR_FILENO, outcome.error, ignored);
  if (!outcome.run) {
    return outcome.exitCode;
  }
  if (invocation.csv) {
    return ConvertCsv(invocation.settings, invocation.columns, invocation.jobs);
  }
  if (!invocation.words.empty()) {
    return ConvertArguments(invocation.words, invocation.settings);
  }
  return ConvertStandardInput(invocation.settings, invocation.jobs);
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

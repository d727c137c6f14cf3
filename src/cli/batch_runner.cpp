// SPDX-License-Identifier: MIT
#include "cli/batch_runner.h"

#include <cstddef>
#include <string_view>

#include "cli/stream_io.h"

namespace gridmere {

namespace {

// The lines of a file descriptor as chunks, each chunk's text whole lines as read,
// for the worker to cut.
class LineSource {
 public:
  explicit LineSource(int fd) : reader_(fd, kChunkBytes, kChunkRecords) {}

  // Fills chunk with the lines one read brings, about kChunkRecords of them or
  // kChunkBytes, waiting only while it has none.
  // False when the input has ended (or failed) with no line left.
  bool Fill(Chunk& chunk) { return reader_.Next(chunk.text); }

  bool Ready() const { return reader_.Ready(); }
  int error() const { return reader_.error(); }
  bool utf16() const { return reader_.utf16(); }

 private:
  LineBlockReader reader_;
};

// Converts the lines of chunks, one worker a thread.
class LineWorker {
 public:
  explicit LineWorker(const ConversionSettings& settings) : converter_(settings) {}

  void Convert(Chunk& chunk) {
    chunk.output.clear();
    chunk.failedRecords = 0;
    std::string_view lines = chunk.text;
    std::string_view line;
    while (TakeLine(lines, line)) {
      // Checked first: a long line of spaces is refused, not taken for a blank one.
      if (line.size() > kMaxLineBytes) {
        AppendRefusal(Refusal(TextFault::LineTooLong), converter_.settings().style, chunk.output);
        ++chunk.failedRecords;
      } else if (!converter_.ConvertBatchLine(line, chunk.output)) {
        ++chunk.failedRecords;
      }
    }
  }

 private:
  LineConverter converter_;
};

}  // namespace

BatchOutcome RunBatch(int inputFd, int outputFd, const ConversionSettings& settings,
                      unsigned jobs) {
  LineSource source(inputFd);
  BatchOutcome outcome = RunChunks<LineWorker>(source, outputFd, settings, jobs);
  outcome.readError = source.error();
  outcome.utf16 = source.utf16();
  return outcome;
}

}  // namespace gridmere

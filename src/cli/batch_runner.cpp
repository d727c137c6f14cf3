#include "cli/batch_runner.h"

#include <string_view>

#include "cli/stream_io.h"

namespace gridmere {

namespace {

// The lines of a file descriptor as chunks of records.
class LineSource {
 public:
  explicit LineSource(int fd) : reader_(fd) {}

  // Fills chunk with the lines at hand, waiting only for the first. False when the
  // input has ended (or failed) with no line left.
  bool Fill(Chunk& chunk) {
    chunk.Clear();
    bool mayWait = true;
    while (!chunk.Full()) {
      std::string_view line;
      const LineReader::Status status = reader_.Next(line, mayWait);
      mayWait = false;
      if (status == LineReader::Status::Line) {
        chunk.records.push_back(Record{{chunk.text.size(), line.size()}, 0, 0, false, false});
        chunk.text.append(line);
      } else if (status == LineReader::Status::TooLong) {
        chunk.records.push_back(Record{{0, 0}, 0, 0, true, false});
      } else {
        break;
      }
    }
    return !chunk.records.empty();
  }

  bool Ready() const { return reader_.Ready(); }
  int error() const { return reader_.error(); }

 private:
  LineReader reader_;
};

// Converts the lines of chunks, one worker a thread.
class LineWorker {
 public:
  explicit LineWorker(const ConversionSettings& settings) : converter_(settings) {}

  void Convert(Chunk& chunk) {
    chunk.output.clear();
    chunk.failedRecords = 0;
    const std::string_view text = chunk.text;
    for (const Record& record : chunk.records) {
      if (record.tooLong) {
        AppendRefusal(Refusal(TextFault::LineTooLong), converter_.settings().style, chunk.output);
        ++chunk.failedRecords;
      } else if (!converter_.ConvertBatchLine(text.substr(record.text.offset, record.text.size),
                                              chunk.output)) {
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
  return outcome;
}

}  // namespace gridmere

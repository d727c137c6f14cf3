// SPDX-License-Identifier: MIT
// The engine of the batch modes: records read in chunks, converted on worker threads,
// written in input order, with memory bounded by the chunks in flight whatever the
// size of the input. A record is a line of text or a row of CSV.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli/stream_io.h"

namespace gridmere {

// A chunk ends after this many records or bytes of input, or sooner when no more input
// is at hand without waiting, so that interactive use answers record by record.
inline constexpr std::size_t kChunkRecords = 128;
inline constexpr std::size_t kChunkBytes = 8 * std::size_t{1024};

// Where one piece of a chunk's text lies.
struct TextSpan {
  std::size_t offset;
  std::size_t size;
};

// Why a row of CSV could not be read whole.
enum class RowFault : unsigned char {
  None,
  TooLong,       // longer than the longest row kept: its fields are dropped
  EndsInQuotes,  // the input ended inside one of its quoted fields
};

// A row of CSV. (A chunk of lines has no records: its worker cuts its text.)
struct Record {
  TextSpan text;           // its line as read, or all its fields' bytes
  std::size_t firstField;  // its first entry in Chunk::fields
  std::size_t fieldCount;  // how many fields it has
  bool asWritten;          // text is its line as read, which is how it is written
  RowFault fault = RowFault::None;
};

// Records of input and, once converted, their output.
struct Chunk {
  std::string text;              // whole lines as read, or the records' bytes one after another
  std::vector<Record> records;   // rows; a chunk of lines is cut into lines by its worker
  std::vector<TextSpan> fields;  // the fields of CSV rows
  std::string output;
  std::size_t failedRecords = 0;

  bool Full() const { return records.size() >= kChunkRecords || text.size() >= kChunkBytes; }
  void Clear() {
    text.clear();
    records.clear();
    fields.clear();
  }
};

struct BatchOutcome {
  std::size_t failedLines = 0;  // records that gave an error
  int readError = 0;            // errno of a failed read of the input, else 0
  int writeError = 0;           // errno of a failed write of the output, else 0
  bool utf16 = false;           // the input is UTF-16 and was not read
};

// Runs the chunks of source through workers (one Worker(config) per thread; with
// jobs <= 1 on the calling thread) and writes their output to outputFd in input order.
// Source has `bool Fill(Chunk&)`, false when the input has ended with no record left,
// waiting only for the first record, and `bool Ready() const`, true when Fill would
// not wait. Worker has `void Convert(Chunk&)`, which sets output and failedRecords.
// Stops at the first failed write.
template <typename Worker, typename Config, typename Source>
BatchOutcome RunChunks(Source& source, int outputFd, const Config& config, unsigned jobs);

namespace chunk_pipeline_detail {

// The calling thread reads chunks into a ring of slots; the workers convert them in
// the order they were read, and the worker that converts the oldest chunk not yet
// written writes it, and every converted chunk after it, in order. The calling thread
// never waits on a write, and a chunk converted out of turn costs no one a wake-up.
template <typename Worker, typename Config>
class Pipeline {
 public:
  Pipeline(const Config& config, unsigned jobs, int outputFd)
      : config_(config), outputFd_(outputFd), slots_(2 * static_cast<std::size_t>(jobs)) {
    workers_.reserve(jobs);
    pieces_.reserve(slots_.size());  // never more pieces than slots: no allocation later
    try {
      for (unsigned i = 0; i < jobs; ++i) {
        workers_.emplace_back([this] { Work(); });
      }
    } catch (...) {
      StopWorkers();  // a thread that could not start: end those that did
      throw;
    }
  }

  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  ~Pipeline() { StopWorkers(); }

  template <typename Source>
  BatchOutcome Run(Source& source) {
    for (;;) {
      // Before waiting for input that is slow to come (a person typing, a program
      // answering line by line), everything read so far is answered.
      const bool inputAtHand = source.Ready();
      {
        std::unique_lock lock(mutex_);
        slotFree_.wait(lock, [&] {
          return writeError_ != 0 ||
                 (filled_ - written_ < slots_.size() && (inputAtHand || written_ == filled_));
        });
        if (writeError_ != 0) {
          break;
        }
      }
      // The slot is free: no worker touches it until filled_ counts it.
      Slot& slot = slots_[filled_ % slots_.size()];
      if (!source.Fill(slot.chunk)) {
        break;
      }
      bool wake = false;
      {
        const std::lock_guard lock(mutex_);
        ++filled_;
        wake = WakeWanted();
      }
      if (wake) {
        workAvailable_.notify_one();
      }
    }
    std::unique_lock lock(mutex_);
    slotFree_.wait(lock, [this] { return writeError_ != 0 || written_ == filled_; });
    return BatchOutcome{failedLines_, 0, writeError_};
  }

 private:
  // Each slot on cache lines of its own: the string and vector headers of a chunk
  // change with every record appended, and a thread filling one slot must not keep
  // taking the line away from the thread at work on the next.
  static constexpr std::size_t kCacheLine = 64;
  struct alignas(kCacheLine) Slot {
    Chunk chunk;
    bool converted = false;
  };

  void StopWorkers() {
    {
      const std::lock_guard lock(mutex_);
      finished_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& worker : workers_) {
      worker.join();
    }
  }

  void Work() {
    Worker worker(config_);
    std::unique_lock lock(mutex_);
    for (;;) {
      if (taken_ == filled_ && !finished_) {
        ++idle_;
        workAvailable_.wait(lock, [this] { return taken_ < filled_ || finished_; });
        --idle_;
      }
      if (finished_) {
        return;
      }
      Slot& slot = slots_[taken_ % slots_.size()];
      ++taken_;
      waking_ = false;
      // More chunks waiting: the next idle worker is woken here, not by the reader.
      const bool wake = taken_ < filled_ && WakeWanted();
      lock.unlock();
      if (wake) {
        workAvailable_.notify_one();
      }
      worker.Convert(slot.chunk);
      lock.lock();
      slot.converted = true;
      WriteInOrder(lock);
    }
  }

  // Called with the lock held after a chunk is filled or taken. True when a worker
  // should be woken for the chunks waiting: one is idle and none has been woken since
  // the last chunk was taken (that one takes a chunk, and wakes the next if more wait).
  // A worker busy converting takes the next chunk without a wake-up.
  bool WakeWanted() {
    const bool wake = idle_ > 0 && !waking_;
    waking_ = waking_ || wake;
    return wake;
  }

  // Called with the lock held. Unless another worker is writing (it then finds this
  // chunk when its own write is done), writes the converted chunks that are next in
  // order, all in one write without the lock, and frees their slots; again while more
  // are converted meanwhile. Stops at the first failed write.
  void WriteInOrder(std::unique_lock<std::mutex>& lock) {
    if (writing_) {
      return;
    }
    writing_ = true;
    while (writeError_ == 0) {
      // Every converted chunk next in order, in one write.
      pieces_.clear();
      while (written_ + pieces_.size() < filled_ &&
             slots_[(written_ + pieces_.size()) % slots_.size()].converted) {
        const std::string& output =
            slots_[(written_ + pieces_.size()) % slots_.size()].chunk.output;
        pieces_.push_back(iovec{const_cast<char*>(output.data()), output.size()});
      }
      if (pieces_.empty()) {
        break;
      }
      const std::size_t count = pieces_.size();
      lock.unlock();
      int error = 0;
      const bool written = WriteAll(outputFd_, pieces_, error);
      lock.lock();
      for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = slots_[written_ % slots_.size()];
        failedLines_ += slot.chunk.failedRecords;
        slot.converted = false;
        ++written_;
      }
      if (!written) {
        writeError_ = error;
      }
      slotFree_.notify_one();
    }
    writing_ = false;
  }

  const Config config_;
  const int outputFd_;
  std::vector<Slot> slots_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable slotFree_;  // chunks written, or a write failed
  // Under the lock. Chunks counted from the start: read into slots (only the calling
  // thread counts them), taken by a worker, written.
  std::size_t filled_ = 0;
  std::size_t taken_ = 0;
  std::size_t written_ = 0;
  bool writing_ = false;       // a worker is writing chunks out
  std::vector<iovec> pieces_;  // the outputs of one write, for the worker writing
  std::size_t idle_ = 0;       // workers waiting for a chunk
  bool waking_ = false;        // a worker woken that has not yet taken a chunk
  std::size_t failedLines_ = 0;
  int writeError_ = 0;
  bool finished_ = false;
};

}  // namespace chunk_pipeline_detail

template <typename Worker, typename Config, typename Source>
BatchOutcome RunChunks(Source& source, int outputFd, const Config& config, unsigned jobs) {
  if (jobs > 1) {
    chunk_pipeline_detail::Pipeline<Worker, Config> pipeline(config, jobs, outputFd);
    return pipeline.Run(source);
  }
  BatchOutcome outcome;
  Worker worker(config);
  Chunk chunk;
  while (source.Fill(chunk)) {
    worker.Convert(chunk);
    outcome.failedLines += chunk.failedRecords;
    if (!WriteAll(outputFd, chunk.output, outcome.writeError)) {
      break;
    }
  }
  return outcome;
}

}  // namespace gridmere

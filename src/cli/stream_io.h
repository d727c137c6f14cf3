// SPDX-License-Identifier: MIT
// Reading lines from, and writing bytes to, file descriptors, with memory bounded
// however long the input or its lines are.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "cli/line_limits.h"
#include "cli/system_io.h"

namespace gridmere {

// The bytes kept of a line too long to keep whole: with a byte-order mark and a CR
// dropped from them, still more than kMaxLineBytes.
inline constexpr std::size_t kKeptLineBytes = kMaxLineBytes + 5;

// Reads a file descriptor in blocks of whole lines, each read straight into the
// block, for TakeLine to cut. A line ends at LF; the input's last line may lack it.
// A UTF-8 byte-order mark at the very start of the input is dropped. A line longer
// than kKeptLineBytes that does not come in one read is cut to kKeptLineBytes, so that
// however it arrives it is seen as too long, and memory stays bounded.
class LineBlockReader {
 public:
  // Reads at most maxRead bytes at a time, and no more than about `lines` lines of the
  // length of those last read.
  LineBlockReader(int fd, std::size_t maxRead, std::size_t lines);

  // Replaces block with the next whole lines: those one read brings (after the start
  // of a line left over from the read before), reading again only while the block
  // holds no whole line. False when the input has ended (or failed) with no line
  // left; a line cut short by a failed read is dropped.
  bool Next(std::string& block);

  // True when Next would not wait for input: the input has ended, or a read would
  // not block.
  bool Ready() const;

  // errno of the failed read, 0 when none failed.
  int error() const { return error_; }

  // True when the input was found to be UTF-16 and was not read (LooksLikeUtf16).
  bool utf16() const { return utf16_; }

 private:
  void Read(std::string& block);

  int fd_;
  std::size_t maxRead_;
  std::size_t lines_;
  std::size_t readSize_;   // bytes asked of the next read
  std::string rest_;       // the start of a line whose end has not been read yet
  bool skipping_ = false;  // rest_ holds the kept bytes of a line too long to keep
  bool atStart_ = true;    // no line handed out yet
  bool ended_ = false;
  bool utf16_ = false;
  int error_ = 0;
};

// The message for an input in UTF-16, which the program does not read.
inline constexpr std::string_view kUtf16Input = "the input is UTF-16: convert it to UTF-8";

// True when start, the first bytes of an input, are UTF-16: a byte-order mark of
// either order, or ASCII characters each with a NUL byte after or before it.
bool LooksLikeUtf16(std::string_view start);

// Takes the next line off the front of a block from LineBlockReader into line, without
// its LF and a CR before it. False when block is empty.
bool TakeLine(std::string_view& block, std::string_view& line);

// Reads what fd has at hand, at most size bytes, into data, going on after
// interruptions. True with count > 0, or with count 0 at the end of the input; false,
// with error set to errno, when the read fails.
bool ReadSome(int fd, char* data, std::size_t size, std::size_t& count, int& error);

// Writes all of data to fd, going on after interruptions and partial writes. False,
// with error set to errno, when a write fails.
bool WriteAll(int fd, std::string_view data, int& error);

// As WriteAll, the pieces one after another, as few writes as they take; pieces is
// used up.
bool WriteAll(int fd, std::span<iovec> pieces, int& error);

}  // namespace gridmere

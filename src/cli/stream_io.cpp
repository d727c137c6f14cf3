// SPDX-License-Identifier: MIT
#include "cli/stream_io.h"

#include <algorithm>
#include <cerrno>

namespace gridmere {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

LineBlockReader::LineBlockReader(int fd, std::size_t maxRead, std::size_t lines)
    : fd_(fd), maxRead_(maxRead), lines_(lines), readSize_(maxRead) {}

bool LineBlockReader::Next(std::string& block) {
  block.assign(rest_);
  rest_.clear();
  std::size_t scanned = block.size();  // bytes before this hold no LF
  while (!ended_) {
    const std::size_t size = block.size();
    Read(block);
    if (skipping_) {
      // The rest of the line too long to keep is dropped, up to its LF.
      const std::size_t end = block.find('\n', size);
      if (end == std::string::npos) {
        block.resize(size);
        continue;
      }
      block.erase(size, end - size);
      skipping_ = false;
    }
    const std::size_t last = std::string_view(block).substr(scanned).rfind('\n');
    if (last != std::string_view::npos) {
      rest_.assign(block, scanned + last + 1);
      block.resize(scanned + last + 1);
      // The block's lines: the one its last LF ends and those before.
      const auto count =
          1 + static_cast<std::size_t>(std::count(block.begin(), block.end() - 1, '\n'));
      readSize_ = std::clamp(block.size() * lines_ / count, std::size_t{1}, maxRead_);
      if (rest_.size() > kKeptLineBytes) {
        rest_.resize(kKeptLineBytes);
        skipping_ = true;
      }
      break;
    }
    if (block.size() > kKeptLineBytes) {
      block.resize(kKeptLineBytes);
      skipping_ = true;
    }
    scanned = block.size();
    readSize_ = maxRead_;  // a long line: no more reads than it takes
  }
  if (ended_) {
    // What is left is the last line, without its LF.
    skipping_ = false;
    if (error_ != 0) {
      block.clear();
    }
  }
  if (atStart_ && !block.empty()) {
    atStart_ = false;
    if (LooksLikeUtf16(block)) {
      utf16_ = true;
      ended_ = true;
      block.clear();
      return false;
    }
    if (block.starts_with(kByteOrderMark)) {
      block.erase(0, kByteOrderMark.size());
    }
  }
  return !block.empty();
}

bool LooksLikeUtf16(std::string_view start) {
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) {
    return true;
  }
  if (start.size() < 4) {
    return false;
  }
  const auto nul = [&](std::size_t i) { return start[i] == '\0'; };
  return (!nul(0) && nul(1) && !nul(2) && nul(3)) || (nul(0) && !nul(1) && nul(2) && !nul(3));
}

bool LineBlockReader::Ready() const {
  // Readable, hung up or failed alike: a read would return at once.
  return ended_ || ReadWouldNotWait(fd_);
}

void LineBlockReader::Read(std::string& block) {
  const std::size_t size = block.size();
  block.resize(size + readSize_);
  std::size_t count = 0;
  if (!ReadSome(fd_, block.data() + size, readSize_, count, error_) || count == 0) {
    ended_ = true;
  }
  block.resize(size + count);
}

bool TakeLine(std::string_view& block, std::string_view& line) {
  if (block.empty()) {
    return false;
  }
  const std::size_t end = block.find('\n');
  line = block.substr(0, end);
  block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  return true;
}

bool ReadSome(int fd, char* data, std::size_t size, std::size_t& count, int& error) {
  for (;;) {
    const long got = ReadFrom(fd, data, size);
    if (got >= 0) {
      count = static_cast<std::size_t>(got);
      return true;
    }
    if (errno != EINTR) {
      error = errno;
      return false;
    }
  }
}

bool WriteAll(int fd, std::string_view data, int& error) {
  iovec piece{const_cast<char*>(data.data()), data.size()};
  return WriteAll(fd, std::span(&piece, 1), error);
}

bool WriteAll(int fd, std::span<iovec> pieces, int& error) {
  std::size_t next = 0;  // the first piece not all written
  while (next < pieces.size()) {
    const long got = WriteGathered(fd, pieces.data() + next, pieces.size() - next);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      error = errno;
      return false;
    }
    auto done = static_cast<std::size_t>(got);
    while (next < pieces.size() && done >= pieces[next].iov_len) {
      done -= pieces[next].iov_len;
      ++next;
    }
    if (next < pieces.size()) {
      pieces[next].iov_base = static_cast<char*>(pieces[next].iov_base) + done;
      pieces[next].iov_len -= done;
    }
  }
  return true;
}

}  // namespace gridmere

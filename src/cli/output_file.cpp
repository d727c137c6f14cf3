// SPDX-License-Identifier: MIT
#include "cli/output_file.h"

#include <cerrno>
#include <cstring>

#include "cli/system_io.h"

namespace gridmere {

namespace {

std::string Reason(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const std::string& path) {
  PathKind kind = PathKind::Missing;
  if (!LookUpPath(path, kind, path_)) {
    error_ = Reason("write", path);
    return false;
  }
  if (kind == PathKind::Directory) {
    errno = EISDIR;
    error_ = Reason("write", path);
    return false;
  }
  // A device, a FIFO or a socket is written as it is, and so is a symbolic link that
  // points at nothing yet: nothing can be put in place of them.
  if (kind == PathKind::Other) {
    path_ = path;
    fd_ = OpenToWrite(path);
    if (fd_ < 0) {
      error_ = Reason("write", path);
      return false;
    }
    direct_ = true;
    return true;
  }
  // A hidden name beside the file (a link's target), so that the move into its place
  // stays within one file system.
  const std::size_t slash = path_.find_last_of(kPathSeparators);
  const std::string directory = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  fd_ = CreateUnique(directory + "." + name + ".", temporary_);
  if (fd_ < 0) {
    temporary_.clear();
    error_ = Reason("write", path);
    return false;
  }
  RemoveOnInterrupt(temporary_);
  return true;
}

bool OutputFile::Keep() {
  if (direct_) {
    const bool closed = CloseFile(fd_);
    fd_ = -1;
    if (!closed) {
      error_ = Reason("write", path_);
    }
    return closed;
  }
  bool kept = FinishFile(fd_, path_);
  kept = CloseFile(fd_) && kept;
  fd_ = -1;
  if (!kept || !MoveOver(temporary_, path_)) {
    error_ = Reason("write", path_);
    Discard();
    return false;
  }
  ForgetOnInterrupt();
  temporary_.clear();
  return true;
}

void OutputFile::Discard() {
  if (fd_ >= 0) {
    CloseFile(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    RemoveFile(temporary_);
    ForgetOnInterrupt();
    temporary_.clear();
  }
}

}  // namespace gridmere

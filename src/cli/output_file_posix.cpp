// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cli/output_file.h"

namespace gridmere {

namespace {

std::string Reason(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

// The mode a new file gets under the process's umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// The hidden file being written, for the signal handler: removed when the run is ended
// by Ctrl-C or SIGTERM. A fixed buffer, as a handler may not allocate.
std::array<char, PATH_MAX + 1> gTemporary{};
volatile std::sig_atomic_t gTemporarySet = 0;

extern "C" void RemoveTemporaryAndEnd(int signal) {
  if (gTemporarySet != 0) {
    static_cast<void>(unlink(gTemporary.data()));
  }
  static_cast<void>(std::signal(signal, SIG_DFL));
  static_cast<void>(std::raise(signal));
}

void WatchTemporary(const std::string& path) {
  if (path.size() >= gTemporary.size()) {
    return;
  }
  std::memcpy(gTemporary.data(), path.c_str(), path.size() + 1);
  gTemporarySet = 1;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    static_cast<void>(std::signal(signal, RemoveTemporaryAndEnd));
  }
}

void ForgetTemporary() { gTemporarySet = 0; }

}  // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const std::string& path) {
  path_ = path;
  struct stat target {};
  struct stat link {};
  const bool exists = stat(path.c_str(), &target) == 0;
  const bool symlink = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  if (exists && S_ISDIR(target.st_mode)) {
    errno = EISDIR;
    error_ = Reason("write", path);
    return false;
  }
  // A device, a FIFO or a socket is written as it is, and so is a symbolic link that
  // points at nothing yet: nothing can be put in place of them.
  if ((exists && !S_ISREG(target.st_mode)) || (!exists && symlink)) {
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      error_ = Reason("write", path);
      return false;
    }
    direct_ = true;
    return true;
  }
  // A link to a regular file: its target is replaced, and the link stays.
  if (symlink) {
    std::vector<char> resolved(PATH_MAX + 1);
    if (realpath(path.c_str(), resolved.data()) == nullptr) {
      error_ = Reason("write", path);
      return false;
    }
    path_ = resolved.data();
  }
  // A hidden name beside the file, so that the rename stays within one file system.
  const std::size_t slash = path_.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string pattern = directory + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  fd_ = mkostemp(buffer.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = Reason("write", path);
    return false;
  }
  temporary_ = buffer.data();
  WatchTemporary(temporary_);
  return true;
}

bool OutputFile::Keep() {
  if (direct_) {
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (!closed) {
      error_ = Reason("write", path_);
    }
    return closed;
  }
  struct stat existing {};
  const mode_t mode = stat(path_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)
                          ? static_cast<mode_t>(existing.st_mode & 07777)
                          : NewFileMode();
  bool kept = fchmod(fd_, mode) == 0 && fsync(fd_) == 0;
  kept = close(fd_) == 0 && kept;
  fd_ = -1;
  if (!kept || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error_ = Reason("write", path_);
    Discard();
    return false;
  }
  ForgetTemporary();
  temporary_.clear();
  return true;
}

void OutputFile::Discard() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    ForgetTemporary();
    temporary_.clear();
  }
}

}  // namespace gridmere

// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/system_io.h"

namespace gridmere {

namespace {

// The mode a new file gets under the process's umask.
mode_t NewFileMode() {
  // The mask can only be read by setting another, so it is put back at once. A mask of 022 gives
  // mode 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// The file to remove when the run is interrupted, for the signal handler: a fixed
// buffer, as a handler may not allocate.
std::array<char, PATH_MAX + 1> gInterrupted{};
// The type a handler may read while the main program sets it.
volatile std::sig_atomic_t gInterruptedSet = 0;

extern "C" void RemoveAndEnd(int signal) {
  if (gInterruptedSet != 0) {
    static_cast<void>(unlink(gInterrupted.data()));
  }
  // Raising the signal again under its default action ends the process by that signal, so its
  // parent sees an interruption and not a normal exit.
  static_cast<void>(std::signal(signal, SIG_DFL));
  static_cast<void>(std::raise(signal));
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // argc must be at least 1, or the range would start after its end.
  return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareStandardStreams() { static_cast<void>(std::signal(SIGPIPE, SIG_IGN)); }

bool ReadWouldNotWait(int fd) {
  // Readable, hung up or failed alike: a read would return at once.
  pollfd input{fd, POLLIN, 0};
  // The timeout of 0 makes this a query that does not wait. A failing poll gives -1, which counts
  // as ready too.
  return poll(&input, 1, 0) != 0;
}

long ReadFrom(int fd, char* data, std::size_t size) { return read(fd, data, size); }

long WriteGathered(int fd, const iovec* pieces, std::size_t count) {
  // writev refuses more than IOV_MAX pieces. The count returned covers just those passed, and
  // WriteAll loops for the rest.
  return writev(fd, pieces, static_cast<int>(std::min(count, std::size_t{IOV_MAX})));
}

int OpenToRead(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

bool CloseFile(int fd) { return close(fd) == 0; }

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool LookUpPath(const std::string& path, PathKind& kind, std::string& file) {
  struct stat target {};
  struct stat link {};
  const bool exists = stat(path.c_str(), &target) == 0;
  const bool symlink = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  // stat follows links and lstat does not, so a link to nothing fails the first and passes the
  // second, which makes it Other.
  kind = !exists                   ? (symlink ? PathKind::Other : PathKind::Missing)
         : S_ISDIR(target.st_mode) ? PathKind::Directory
         : S_ISREG(target.st_mode) ? PathKind::Regular
                                   : PathKind::Other;
  file = path;
  // A link to a regular file: its target is replaced, and the link stays.
  if (kind == PathKind::Regular && symlink) {
    std::vector<char> resolved(PATH_MAX + 1);
    if (realpath(path.c_str(), resolved.data()) == nullptr) {
      return false;
    }
    file = resolved.data();
  }
  return true;
}

int OpenToWrite(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

int CreateUnique(const std::string& stem, std::string& made) {
  std::vector<char> pattern(stem.begin(), stem.end());
  const char ending[] = "XXXXXX";
  // mkostemp writes the unique ending over the six X in place, so it needs a writable,
  // NUL-terminated buffer and not the string's own constant text.
  pattern.insert(pattern.end(), ending, ending + sizeof ending);  // with its NUL
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) {
    made = pattern.data();
  }
  return fd;
}

bool FinishFile(int fd, const std::string& replaced) {
  struct stat existing {};
  // mkostemp creates files with mode 0600, so the mode has to be set here. The mask drops the file
  // type bits: 0100644 becomes 0644.
  const mode_t mode = stat(replaced.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)
                          ? static_cast<mode_t>(existing.st_mode & 07777)
                          : NewFileMode();
  // The sync is tried only once the mode is set, and belongs before MoveOver, so that the name
  // never moves to contents still unwritten.
  return fchmod(fd, mode) == 0 && fsync(fd) == 0;
}

bool MoveOver(const std::string& from, const std::string& to) {
  // rename replaces an existing target atomically but fails across file systems, so both paths
  // must be on the same one.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void RemoveFile(const std::string& path) { unlink(path.c_str()); }

void RemoveOnInterrupt(const std::string& path) {
  // The terminating NUL must fit as well, hence >=.
  if (path.size() >= gInterrupted.size()) {
    return;
  }
  // The path is complete before the flag is set, and the flag before the handlers are installed. A
  // second path needs ForgetOnInterrupt first, or a signal during the copy could find the flag set
  // over a half-written path.
  std::memcpy(gInterrupted.data(), path.c_str(), path.size() + 1);
  gInterruptedSet = 1;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    static_cast<void>(std::signal(signal, RemoveAndEnd));
  }
}

// The handlers stay installed; with the flag at 0 they just end the process.
void ForgetOnInterrupt() { gInterruptedSet = 0; }

}  // namespace gridmere

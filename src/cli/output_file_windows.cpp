// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cwchar>

#include "cli/output_file.h"
#include "cli/system_io.h"

namespace gridmere {

namespace {

// Writes output under a hidden name beside its destination and moves it into place once complete.
// Open creates the hidden file and registers it with the signal handler, Keep flushes, closes and
// moves it, and Discard, which the destructor also runs, removes what was not kept. An empty
// temporary_ means there is nothing to remove, as when a device is opened directly. Messages are
// built from errno, so Reason has to run before another call can change it.
std::string Reason(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

// The hidden file being written, for the Ctrl-C handler: removed when the run is ended
// by Ctrl-C or SIGTERM. A fixed buffer, as a handler may not allocate.
std::array<wchar_t, 32768> gTemporary{};
volatile std::sig_atomic_t gTemporarySet = 0;

extern "C" void RemoveTemporaryAndEnd(int signal) {
  if (gTemporarySet != 0) {
    static_cast<void>(_wunlink(gTemporary.data()));
  }
  // With the default action restored first, the raised signal ends the process instead of entering
  // this handler again.
  static_cast<void>(std::signal(signal, SIG_DFL));
  static_cast<void>(std::raise(signal));
}

void WatchTemporary(const std::wstring& path) {
  if (path.size() >= gTemporary.size()) {
    return;
  }
  std::wmemcpy(gTemporary.data(), path.c_str(), path.size() + 1);
  // Set only after the whole name is copied, because the handler reads the buffer once this is
  // nonzero.
  gTemporarySet = 1;
  for (const int signal : {SIGINT, SIGTERM}) {
    static_cast<void>(std::signal(signal, RemoveTemporaryAndEnd));
  }
}

void ForgetTemporary() { gTemporarySet = 0; }

}  // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const std::string& path) {
  path_ = path;
  const std::wstring wide = Wide(path);
  struct _stat64 target {};
  const bool exists = _wstat64(wide.c_str(), &target) == 0;
  if (exists && (target.st_mode & _S_IFMT) == _S_IFDIR) {
    errno = EISDIR;
    error_ = Reason("write", path);
    return false;
  }
  // A device (NUL, CON, a named pipe) is written as it is.
  if (exists && (target.st_mode & _S_IFMT) != _S_IFREG) {
    fd_ = _wopen(wide.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (fd_ < 0) {
      error_ = Reason("write", path);
      return false;
    }
    direct_ = true;
    return true;
  }
  // A hidden name beside the file, so that the rename stays within one volume.
  const std::size_t slash = path_.find_last_of("/\\:");
  // The separator stays with the directory: "out\a.csv" splits into "out\" and "a.csv", giving the
  // stem "out\.a.csv.".
  const std::string directory = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  const std::string stem = directory + "." + name + ".";
  for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const unsigned long tag = GetCurrentProcessId() * 7919UL + GetTickCount() + attempt;
    temporary_ = stem + std::to_string(tag % 1000000UL);
    fd_ = _wopen(Wide(temporary_).c_str(),
                 _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    // _O_EXCL makes a taken name fail with EEXIST, and the next attempt shifts the tag by one;
    // other errors would not be cured by a new name.
    if (fd_ < 0 && errno != EEXIST) {
      break;
    }
  }
  if (fd_ < 0) {
    temporary_.clear();
    error_ = Reason("write", path);
    return false;
  }
  WatchTemporary(Wide(temporary_));
  return true;
}

bool OutputFile::Keep() {
  if (direct_) {
    const bool closed = _close(fd_) == 0;
    fd_ = -1;
    if (!closed) {
      error_ = Reason("write", path_);
    }
    return closed;
  }
  bool kept = _commit(fd_) == 0;
  kept = _close(fd_) == 0 && kept;
  fd_ = -1;
  if (kept && MoveFileExW(Wide(temporary_).c_str(), Wide(path_).c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    // MoveFileExW reports through GetLastError, while Reason reads errno.
    SetErrnoFromLastError();
    kept = false;
  }
  if (!kept) {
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
    // Closed before the removal below, as Windows refuses to delete a file the runtime still holds
    // open.
    _close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    _wunlink(Wide(temporary_).c_str());
    ForgetTemporary();
    temporary_.clear();
  }
}

}  // namespace gridmere

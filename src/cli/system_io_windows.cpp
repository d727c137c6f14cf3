// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cwchar>
#include <memory>

#include "cli/system_io.h"

namespace gridmere {

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) {
    return {};
  }
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminating NUL
  return utf8;
}

// The file to remove when the run is interrupted, for the Ctrl-C handler: a fixed
// buffer, as a handler may not allocate.
std::array<wchar_t, 32768> gInterrupted{};
volatile std::sig_atomic_t gInterruptedSet = 0;

extern "C" void RemoveAndEnd(int signal) {
  if (gInterruptedSet != 0) {
    static_cast<void>(_wunlink(gInterrupted.data()));
  }
  static_cast<void>(std::signal(signal, SIG_DFL));
  static_cast<void>(std::raise(signal));
}

}  // namespace

std::wstring Wide(const std::string& text) {
  if (text.empty()) {
    return {};
  }
  const int length = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
  return wide;
}

void SetErrnoFromLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      errno = EACCES;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    default:
      errno = EIO;
  }
}

// The command line as Windows keeps it, in UTF-16, rather than argv, which holds it in
// the console's code page and loses every character outside it.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  const std::unique_ptr<wchar_t*, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  std::vector<std::string> arguments;
  if (wide == nullptr) {
    arguments.assign(argv + std::min(argc, 1), argv + argc);
    return arguments;
  }
  for (int i = 1; i < count; ++i) {
    arguments.push_back(Utf8(wide.get()[i]));
  }
  return arguments;
}

void PrepareStandardStreams() {
  for (const int fd : {kStandardInput, kStandardOutput, kStandardError}) {
    _setmode(fd, _O_BINARY);
  }
  SetConsoleOutputCP(CP_UTF8);
}

bool ReadWouldNotWait(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) {
    return true;  // the read fails at once
  }
  switch (GetFileType(handle)) {
    case FILE_TYPE_PIPE: {
      DWORD available = 0;
      // A broken pipe fails the peek: the read would end at once.
      return PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) == 0 || available > 0;
    }
    case FILE_TYPE_CHAR:
      return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    default:
      return true;  // a file on disk
  }
}

long ReadFrom(int fd, char* data, std::size_t size) {
  return _read(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

long WriteGathered(int fd, const iovec* pieces, std::size_t count) {
  if (count == 0) {
    return 0;
  }
  const long written =
      _write(fd, pieces[0].iov_base,
             static_cast<unsigned>(std::min<std::size_t>(pieces[0].iov_len, INT_MAX)));
  if (written >= 0) {
    return written;
  }
  // A pipe whose reader has gone: EPIPE, as POSIX says it, so that the run ends quietly.
  // Only a pipe: a file or console that fails says why.
  const unsigned long failure = _doserrno;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if ((failure == ERROR_NO_DATA || failure == ERROR_BROKEN_PIPE ||
       failure == ERROR_PIPE_NOT_CONNECTED) &&
      handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_PIPE) {
    errno = EPIPE;
  }
  return written;
}

int OpenToRead(const std::string& path) {
  return _wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

bool CloseFile(int fd) { return _close(fd) == 0; }

bool IsRegularFile(const std::string& path) {
  struct _stat64 status {};
  return _wstat64(Wide(path).c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

// A device (NUL, CON, a named pipe) is Other; Windows' links are not followed here.
bool LookUpPath(const std::string& path, PathKind& kind, std::string& file) {
  struct _stat64 status {};
  const auto type = _wstat64(Wide(path).c_str(), &status) == 0 ? status.st_mode & _S_IFMT : 0;
  kind = type == 0          ? PathKind::Missing
         : type == _S_IFDIR ? PathKind::Directory
         : type == _S_IFREG ? PathKind::Regular
                            : PathKind::Other;
  file = path;
  return true;
}

int OpenToWrite(const std::string& path) {
  return _wopen(Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

int CreateUnique(const std::string& stem, std::string& made) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const unsigned long tag = GetCurrentProcessId() * 7919UL + GetTickCount() + attempt;
    const std::string name = stem + std::to_string(tag % 1000000UL);
    const int fd =
        _wopen(Wide(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
    if (fd >= 0) {
      made = name;
      return fd;
    }
    if (errno != EEXIST) {
      break;
    }
  }
  return -1;
}

// Windows keeps no mode to carry over: the new file takes its folder's permissions.
bool FinishFile(int fd, const std::string&) { return _commit(fd) == 0; }

bool MoveOver(const std::string& from, const std::string& to) {
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
    return true;
  }
  SetErrnoFromLastError();
  return false;
}

void RemoveFile(const std::string& path) { _wunlink(Wide(path).c_str()); }

void RemoveOnInterrupt(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (wide.size() >= gInterrupted.size()) {
    return;
  }
  std::wmemcpy(gInterrupted.data(), wide.c_str(), wide.size() + 1);
  gInterruptedSet = 1;
  for (const int signal : {SIGINT, SIGTERM}) {
    static_cast<void>(std::signal(signal, RemoveAndEnd));
  }
}

void ForgetOnInterrupt() { gInterruptedSet = 0; }

}  // namespace gridmere

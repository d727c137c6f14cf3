// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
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
  // A pipe whose reader has gone: EPIPE, as POSIX says it, so that the run ends quietly.
  if (written < 0 && (_doserrno == ERROR_NO_DATA || _doserrno == ERROR_BROKEN_PIPE ||
                      _doserrno == ERROR_PIPE_NOT_CONNECTED)) {
    errno = EPIPE;
  }
  return written;
}

int OpenToRead(const std::string& path) {
  return _wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

void CloseFile(int fd) { _close(fd); }

bool IsRegularFile(const std::string& path) {
  struct _stat64 status {};
  return _wstat64(Wide(path).c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

}  // namespace gridmere

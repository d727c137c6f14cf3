// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "cli/system_io.h"

namespace gridmere {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareStandardStreams() { static_cast<void>(std::signal(SIGPIPE, SIG_IGN)); }

bool ReadWouldNotWait(int fd) {
  // Readable, hung up or failed alike: a read would return at once.
  pollfd input{fd, POLLIN, 0};
  return poll(&input, 1, 0) != 0;
}

long ReadFrom(int fd, char* data, std::size_t size) { return read(fd, data, size); }

long WriteGathered(int fd, const iovec* pieces, std::size_t count) {
  return writev(fd, pieces, static_cast<int>(std::min(count, std::size_t{IOV_MAX})));
}

int OpenToRead(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

void CloseFile(int fd) { close(fd); }

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace gridmere

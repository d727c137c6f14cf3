#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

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

}  // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const std::string& path) {
  path_ = path;
  // A hidden name beside the file, so that the rename stays within one file system.
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string pattern = directory + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  fd_ = mkostemp(buffer.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = Reason("write", path);
    return false;
  }
  temporary_ = buffer.data();
  return true;
}

bool OutputFile::Keep() {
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
    temporary_.clear();
  }
}

}  // namespace gridmere

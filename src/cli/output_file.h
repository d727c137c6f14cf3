// SPDX-License-Identifier: MIT
// The file --output names, written beside its place and renamed into it once complete,
// so that a run that fails leaves any file already there as it was; the hidden file is
// removed when the run is interrupted (SIGINT, SIGTERM, SIGHUP). A device or a FIFO is
// written as it is, a symbolic link's target is replaced, and a directory is refused.
#pragma once

#include <string>

namespace gridmere {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // A file neither kept nor discarded is discarded.
  ~OutputFile();

  // Creates a new file in the directory of path (or of the file a link at path names)
  // for the output, or opens path itself when it is no regular file. False, with the
  // reason in error(), when it cannot, and for a directory.
  bool Open(const std::string& path);

  int fd() const { return fd_; }

  // Closes the file and renames it to the path, with the mode of the file it replaces
  // or, for a new one, the mode the umask gives. False, with the reason in error() and
  // the new file removed, when that fails.
  bool Keep();

  // Closes and removes the new file.
  void Discard();

  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  bool direct_ = false;  // writing path itself: nothing to rename
  std::string error_;
};

}  // namespace gridmere

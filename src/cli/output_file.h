// The file --output names, written beside its place and renamed into it once complete,
// so that a run that fails leaves any file already there as it was.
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

  // Creates a new file in path's directory for the output. False, with the reason in
  // error(), when it cannot.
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
  std::string error_;
};

}  // namespace gridmere

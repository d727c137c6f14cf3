// SPDX-License-Identifier: MIT
// The few calls of the operating system that the command line makes on its files and
// standard streams, the same on POSIX systems and on Windows. Paths and arguments are
// UTF-8 on both.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#if defined(_WIN32)
// One piece of a gathering write, as POSIX has it.
struct iovec {
  void* iov_base;
  std::size_t iov_len;
};
#else
#include <sys/uio.h>
#endif

namespace gridmere {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// The program's arguments after its name, as UTF-8 (Windows gives them in UTF-16).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Makes the standard streams carry bytes as they are: a closed output shows up as
// EPIPE from a write instead of ending the process; on Windows no CR is added or
// dropped, and a console shows UTF-8.
void PrepareStandardStreams();

// True when a read of fd would return at once: with data, at the end, or failing.
bool ReadWouldNotWait(int fd);

// One read of at most size bytes: the count read, 0 at the end, -1 with errno set.
long ReadFrom(int fd, char* data, std::size_t size);

// One write of the first of count pieces or more: the count of bytes written, or -1
// with errno set.
long WriteGathered(int fd, const iovec* pieces, std::size_t count);

// Opens a file to read; -1 with errno set when it cannot be.
int OpenToRead(const std::string& path);

// Closes fd; false with errno set when what was written could not be kept.
bool CloseFile(int fd);

// What a path names, after links.
enum class PathKind {
  Missing,    // nothing (a link that points at nothing is Other: it is written through)
  Regular,    // a regular file
  Directory,  //
  Other,      // a device, a FIFO, a socket, a link to nothing
};

// True when path names an existing regular file (after links).
bool IsRegularFile(const std::string& path);

// What path names, with file the path of the regular file it names (a link's target,
// where the system has links; else path itself). False with errno set when a link's
// target cannot be found.
bool LookUpPath(const std::string& path, PathKind& kind, std::string& file);

// The characters that end a directory in a path.
#if defined(_WIN32)
inline constexpr std::string_view kPathSeparators = "/\\:";
#else
inline constexpr std::string_view kPathSeparators = "/";
#endif

// Opens path to write as it is (created or truncated); -1 with errno set.
int OpenToWrite(const std::string& path);

// Creates a new file, stem followed by a unique ending, open to write, with its path in
// made; -1 with errno set.
int CreateUnique(const std::string& stem, std::string& made);

// Gives the new file fd the mode of the regular file at replaced (a new file's mode
// when there is none, where the system has modes) and writes it out to the disk.
bool FinishFile(int fd, const std::string& replaced);

// Puts the file at from in place of to, in one step; false with errno set.
bool MoveOver(const std::string& from, const std::string& to);

void RemoveFile(const std::string& path);

// Has the file at path removed if the run is ended by Ctrl-C (or SIGTERM, SIGHUP), until
// ForgetOnInterrupt; one file at a time.
void RemoveOnInterrupt(const std::string& path);
void ForgetOnInterrupt();

#if defined(_WIN32)
// A UTF-8 text in the UTF-16 of Windows' file calls.
std::wstring Wide(const std::string& text);

// Sets errno from the last failed Windows call, for its message.
void SetErrnoFromLastError();
#endif

}  // namespace gridmere

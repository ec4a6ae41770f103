// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the game opens a file it keeps in its data and options folders (the saves when read, the log,
// the options, the replays): only a regular file is opened, a symbolic link at its name is never followed (it
// could send a write anywhere), and a pipe or a device put in its place is refused without waiting on it.
// Writing with replaceFile (AtomicFile.h) refuses the same things.
#include <sys/types.h>
#include <cstddef>
#include <string>

#include "platform/core/Result.h"

namespace bf {

// An open file descriptor, closed with the object.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle();
  FileHandle(FileHandle&& o) noexcept : fd_(o.release()) {}
  FileHandle& operator=(FileHandle&& o) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int fd() const { return fd_; }
  // Gives the descriptor up to the caller, who closes it.
  int release();

 private:
  int fd_ = -1;
};

enum class FileMode {
  Read,
  Write,   // created if missing, emptied once it is known to be a regular file
  Append,  // created if missing, written at its end
};

// Opens `path` for `mode` (blocking reads and writes once open). The error says what is wrong without the
// path
// ("it is a symbolic link, which the game does not follow", "it is a pipe (FIFO), not a regular file", the
// system's reason), so that callers can name the file as they name it.
Result<FileHandle> openRegularFile(const std::string& path, FileMode mode);

// The whole text of the regular file at `path`; a file larger than `maxBytes` is refused before any of it is
// read ("it is larger than N bytes ..."). Errors as openRegularFile gives them.
Result<std::string> readRegularFile(const std::string& path, size_t maxBytes);

// What a file of this type is, for a message: "a folder", "a pipe (FIFO)", "a device", "a socket"...
std::string fileTypeName(mode_t mode);

}  // namespace bf

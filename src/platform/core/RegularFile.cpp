// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace bf {

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

FileHandle& FileHandle::operator=(FileHandle&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.release();
  }
  return *this;
}

int FileHandle::release() {
  return std::exchange(fd_, -1);
}

std::string fileTypeName(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a pipe (FIFO)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

namespace {

std::string notRegular(mode_t mode) {
  if (S_ISLNK(mode))
    return "it is a symbolic link, which the game does not follow: put the file itself there or remove the "
           "link";
  return "it is " + fileTypeName(mode) + ", not a regular file";
}

// Why the open failed: what stands at the path when that is the reason (a link refused by O_NOFOLLOW, a pipe
// with no reader refused for writing, a folder), else the system's reason.
std::string openFailure(const std::string& path, int err) {
  struct stat st {};
  if ((err == ELOOP || err == ENXIO || err == EISDIR || err == EWOULDBLOCK) &&
      ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return notRegular(st.st_mode);
  return std::string("cannot open it: ") + std::strerror(err);
}

}  // namespace

Result<FileHandle> openRegularFile(const std::string& path, FileMode mode) {
  int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  switch (mode) {
    case FileMode::Read:
      flags |= O_RDONLY;
      break;
    case FileMode::Write:
      flags |= O_WRONLY | O_CREAT;
      break;
    case FileMode::Append:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      break;
  }
  FileHandle file(::open(path.c_str(), flags, 0644));
  if (file.fd() < 0) {
    int err = errno;
    return Error{openFailure(path, err)};
  }
  // Checked on the open descriptor, so that nothing swapped in after a look at the path gets through.
  struct stat st {};
  if (::fstat(file.fd(), &st) != 0) {
    int err = errno;
    return Error{std::string("cannot look at it: ") + std::strerror(err)};
  }
  if (!S_ISREG(st.st_mode)) return Error{notRegular(st.st_mode)};
  int status = ::fcntl(file.fd(), F_GETFL);
  if (status < 0 || ::fcntl(file.fd(), F_SETFL, status & ~O_NONBLOCK) != 0) {
    int err = errno;
    return Error{std::string("cannot set it up: ") + std::strerror(err)};
  }
  if (mode == FileMode::Write && ::ftruncate(file.fd(), 0) != 0) {
    int err = errno;
    return Error{std::string("cannot empty it: ") + std::strerror(err)};
  }
  return file;
}

Result<std::string> readRegularFile(const std::string& path, size_t maxBytes) {
  auto file = openRegularFile(path, FileMode::Read);
  if (!file) return Error{file.error()};
  auto tooLarge = [&] {
    return Error{"it is larger than " + std::to_string(maxBytes) + " bytes, more than it can be"};
  };
  struct stat st {};
  if (::fstat(file->fd(), &st) != 0) {
    int err = errno;
    return Error{std::string("cannot look at it: ") + std::strerror(err)};
  }
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
  // One byte more than allowed is asked for, so that a file that grew since it was measured is still refused.
  std::string text(size_t(st.st_size) + 1, '\0');
  size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      if (text.size() > maxBytes) return tooLarge();
      text.resize(std::min(maxBytes + 1, text.size() * 2));
    }
    ssize_t n = ::read(file->fd(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      return Error{std::string("cannot read it: ") + std::strerror(err)};
    }
    if (n == 0) break;
    got += size_t(n);
  }
  if (got > maxBytes) return tooLarge();
  text.resize(got);
  return text;
}

}  // namespace bf

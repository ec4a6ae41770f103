// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "platform/core/RegularFile.h"

namespace bf {

std::string dataFolderProblem(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

DataFolderLock::DataFolderLock(const std::string& folder) {
  const std::string file = folder + "/bitfall.lock";
  auto lock = openRegularFile(file, FileMode::Append);
  if (!lock) return;
  if (::flock(lock->fd(), LOCK_EX | LOCK_NB) != 0) {
    heldElsewhere_ = errno == EWOULDBLOCK;
    return;
  }
  fd_ = lock->release();
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace bf

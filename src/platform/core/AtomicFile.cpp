// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/core/RegularFile.h"

namespace bf {

namespace {

std::string reason(int err) {
  return std::strerror(err);
}

Status failure(const std::string& what, int err) {
  return Status::fail(what + ": " + reason(err));
}

// A temporary file untouched this long with no lock on it is left by a writer that stopped, even when its
// process number has been reused (or belongs to another container sharing the folder).
constexpr time_t kStaleAfterSeconds = 60;

std::string baseNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The writer's process number in a temporary file's name "<save>.<pid>.tmp"; 0 for the "<save>.tmp" of older
// versions, -1 when the name is not a temporary file of that save.
long ownerOf(const std::string& name, const std::string& save) {
  if (name.size() < save.size() + 4 || name.compare(0, save.size(), save) != 0 ||
      name.compare(name.size() - 4, 4, ".tmp") != 0)
    return -1;
  std::string middle = name.substr(save.size(), name.size() - save.size() - 4);
  if (middle.empty()) return 0;
  if (middle.size() < 2 || middle[0] != '.' || middle.size() > 11) return -1;
  long pid = 0;
  for (size_t i = 1; i < middle.size(); ++i) {
    if (middle[i] < '0' || middle[i] > '9') return -1;
    pid = pid * 10 + (middle[i] - '0');
  }
  return pid > 0 ? pid : -1;
}

// Whether a temporary file may go: ours (left by an earlier failed save of this process), or not locked by a
// live writer and either from an older version, or its writer's process is gone, or it is old. A writer locks
// its file while it writes and syncs it, however long that takes; in the instants around that (from making
// the file to locking it, from closing it to renaming it) its process is alive and the file is new, so no
// rule here removes a file a writer is still using.
bool isStale(const std::string& temp, long owner) {
  if (owner == long(::getpid())) return true;
  int fd = ::open(temp.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    if (locked) return false;
  }
  if (owner == 0) return true;
  if (::kill(pid_t(owner), 0) != 0 && errno == ESRCH) return true;
  struct stat st {};
  return ::lstat(temp.c_str(), &st) == 0 && std::time(nullptr) - st.st_mtime > kStaleAfterSeconds;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the folder's list of entries durable, so that a rename or a new entry in it survives a power cut.
Status syncFolder(const std::string& folder, FileOps& ops) {
  int fd = ops.openFolder(folder.c_str());
  if (fd < 0) {
    int err = errno;
    return failure("cannot open the folder " + folder + " to sync it", err);
  }
  if (ops.sync(fd) != 0) {
    int err = errno;
    ops.close(fd);
    return failure("cannot sync the folder " + folder, err);
  }
  if (ops.close(fd) != 0) {
    int err = errno;
    return failure("cannot sync the folder " + folder, err);
  }
  return {};
}

}  // namespace

int FileOps::makeFolder(const char* path) {
  return ::mkdir(path, 0755);
}
int FileOps::removeFile(const char* path) {
  return ::unlink(path);
}
int FileOps::createNew(const char* path) {
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

FileOps& FileOps::ownerOnly() {
  struct OwnerOnly : FileOps {
    int createNew(const char* path) override {
      return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
  };
  static OwnerOnly ops;
  return ops;
}
ssize_t FileOps::write(int fd, const void* data, size_t size) {
  return ::write(fd, data, size);
}
int FileOps::sync(int fd) {
  return ::fsync(fd);
}
int FileOps::close(int fd) {
  return ::close(fd);
}
int FileOps::rename(const char* from, const char* to) {
  return ::rename(from, to);
}
int FileOps::link(const char* from, const char* to) {
  return ::link(from, to);
}
int FileOps::openFolder(const char* path) {
  return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FileOps& FileOps::system() {
  static FileOps ops;
  return ops;
}

std::string tempPathFor(const std::string& path) {
  return path + "." + std::to_string(::getpid()) + ".tmp";
}

Status removeStaleTemporaries(const std::string& path, FileOps& ops) {
  const std::string folder = folderOf(path), save = baseNameOf(path);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return {};
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    long owner = ownerOf(name, save);
    std::string temp = folder + "/" + name;
    if (owner >= 0 && isStale(temp, owner)) stale.push_back(temp);
  }
  ::closedir(dir);
  for (const std::string& temp : stale)
    if (ops.removeFile(temp.c_str()) != 0 && errno != ENOENT) {
      int err = errno;
      return failure("cannot remove the stale temporary file " + temp, err);
    }
  return {};
}

std::string notASaveFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return path + " is a folder, not a save file";
  if (S_ISLNK(st.st_mode)) return path + " is a symbolic link, not a save file";
  if (S_ISFIFO(st.st_mode)) return path + " is a pipe (FIFO), not a save file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return path + " is a device, not a save file";
  return path + " is not a regular file";
}

Status ensureFolder(const std::string& folder, FileOps& ops) {
  if (ops.makeFolder(folder.c_str()) == 0) return syncFolder(folderOf(folder), ops);
  int err = errno;
  struct stat st {};
  if (err == EEXIST && ::stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return Status::fail("cannot create the folder " + folder +
                        ": something that is not a folder is in its place");
  }
  return failure("cannot create the folder " + folder, err);
}

namespace {

// Writes `bytes` to a new temporary file of this process beside `path` and syncs it: the first half of both
// ways of putting a file in place. Gives the temporary file's path.
Result<std::string> writeTemporary(const std::string& path, std::span<const uint8_t> bytes, FileOps& ops) {
  const std::string temp = tempPathFor(path);
  // A temporary file left by a crash holds nothing that was ever committed: it goes, unless a live writer
  // (another game on the same folder) is still using it.
  if (Status s = removeStaleTemporaries(path, ops); !s) return Error{s.error()};

  int fd = ops.createNew(temp.c_str());
  if (fd < 0) {
    int err = errno;
    return Error{failure("cannot create the temporary file " + temp, err).error()};
  }
  // Held while the file is written and synced, so that other games on the folder leave it alone. Not taking
  // it (another game testing the file at this instant) is harmless: the rules in isStale cover a new file
  // too.
  ::flock(fd, LOCK_EX | LOCK_NB);

  // Called right after the failed call, before anything else can change errno.
  auto abandon = [&](const char* what, bool stillOpen, int err) {
    if (stillOpen) ops.close(fd);
    ops.removeFile(temp.c_str());
    return Error{failure(std::string("cannot ") + what + " the temporary file " + temp, err).error()};
  };

  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ops.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing means the device is full.
    if (n <= 0) return abandon("write", true, n == 0 ? ENOSPC : errno);
    done += size_t(n);
  }
  if (ops.sync(fd) != 0) return abandon("sync", true, errno);
  if (ops.close(fd) != 0) return abandon("close", false, errno);
  return temp;
}

}  // namespace

Status replaceFile(const std::string& path, std::span<const uint8_t> bytes, FileOps& ops) {
  // Only a regular file is replaced: a rename over a folder, a link or a device would destroy or redirect it.
  if (std::string why = notASaveFile(path); !why.empty()) return Status::fail(why + "; nothing was written");
  auto temp = writeTemporary(path, bytes, ops);
  if (!temp) return Status::fail(temp.error());
  if (ops.rename(temp->c_str(), path.c_str()) != 0) {
    int err = errno;
    ops.removeFile(temp->c_str());
    return failure("cannot put the new file in place of " + path + " (renaming " + *temp + ")", err);
  }
  if (Status s = syncFolder(folderOf(path), ops); !s)
    return Status::fail("the new file is in place but may not survive a power cut: " + s.error());
  return {};
}

namespace {

// What link() says on a file system that has no hard links: a browser's (Emscripten's says EMLINK), a FAT
// card.
bool noHardLinks(int err) {
  return err == EMLINK || err == EPERM || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP;
}

}  // namespace

Result<bool> createFile(const std::string& path, std::span<const uint8_t> bytes, FileOps& ops) {
  auto temp = writeTemporary(path, bytes, ops);
  if (!temp) return Error{temp.error()};
  // A hard link takes the name only if it is free, and only ever with the whole file.
  int linked = ops.link(temp->c_str(), path.c_str());
  int err = errno;
  bool renamed = false;
  if (linked != 0 && noHardLinks(err)) {
    // Without hard links a rename puts the file in place once the name is seen free: still whole or not at
    // all, but a writer in another process could take the name between the look and the rename (none can in
    // a browser's tab, the one place the game meets such a file system on purpose).
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
      err = EEXIST;
    } else {
      linked = ops.rename(temp->c_str(), path.c_str());
      err = errno;
      renamed = linked == 0;
    }
  }
  if (!renamed) ops.removeFile(temp->c_str());
  if (linked != 0 && err == EEXIST) return false;
  if (linked != 0) return Error{failure("cannot put the new file at " + path, err).error()};
  if (Status s = syncFolder(folderOf(path), ops); !s)
    return Error{"the new file is in place but may not survive a power cut: " + s.error()};
  return true;
}

Result<size_t> readSmallFile(const std::string& path, std::span<uint8_t> buffer) {
  auto file = openRegularFile(path, FileMode::Read);
  if (!file) return Error{file.error()};
  const int fd = file->fd();
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    return Error{"cannot look at it: " + reason(err)};
  }
  auto tooLarge = [&] {
    return Error{"the file is larger than a save file can be (" + std::to_string(buffer.size()) + " bytes)"};
  };
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > buffer.size()) return tooLarge();

  size_t got = 0;
  while (got < buffer.size()) {
    ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      return Error{"cannot read it: " + reason(err)};
    }
    if (n == 0) return got;
    got += size_t(n);
  }
  // The buffer is full: the file must end here (it may have grown since it was measured).
  uint8_t extra;
  ssize_t n;
  do {
    n = ::read(fd, &extra, 1);
  } while (n < 0 && errno == EINTR);
  if (n != 0) return tooLarge();
  return got;
}

}  // namespace bf

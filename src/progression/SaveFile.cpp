/*
 * Replaces a file so that a crash leaves either the old or the new content under its name, and
 * reads small files back within the caller's limit. ensureFolder comes first, since replaceFile
 * does not create the folder. replaceFile then writes a temporary neighbour, syncs and closes it,
 * renames it over the target and syncs the folder, in that order. Changes to the disk go through
 * FileOps, while the stat checks and readSmallFile call the system directly.
 */
#include "progression/SaveFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bf {

namespace {

std::string reason(int err) { return std::strerror(err); }

Status failure(const std::string& what, int err) { return Status::fail(what + ": " + reason(err)); }

// "/data/Saves/prog.data" gives "/data/Saves", "/prog.data" gives "/" and a bare "prog.data" gives
// ".".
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
    // errno is copied first, because building the message or closing the descriptor may change it.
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

int FileOps::makeFolder(const char* path) { return ::mkdir(path, 0755); }
int FileOps::removeFile(const char* path) { return ::unlink(path); }
// O_EXCL fails with EEXIST if the name is taken, even by a symbolic link, so replaceFile has to
// clear a leftover first.
int FileOps::createNew(const char* path) { return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); }
ssize_t FileOps::write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileOps::sync(int fd) { return ::fsync(fd); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileOps::openFolder(const char* path) { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

FileOps& FileOps::system() {
  static FileOps ops;
  return ops;
}

// Stays in the target's folder, so the rename does not cross file systems, where it would fail.
std::string tempPathFor(const std::string& path) { return path + ".tmp"; }

Status ensureFolder(const std::string& folder, FileOps& ops) {
  // A new folder is an entry in its parent, so the parent is synced: for "/data/Saves" that is
  // "/data". Only the last level is created.
  if (ops.makeFolder(folder.c_str()) == 0) return syncFolder(folderOf(folder), ops);
  int err = errno;
  struct stat st {};
  // EEXIST does not tell a folder from a file, so stat decides; it follows links, and a link to a
  // folder passes.
  if (err == EEXIST && ::stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return Status::fail("cannot create the folder " + folder + ": something that is not a folder is in its place");
  }
  return failure("cannot create the folder " + folder, err);
}

Status replaceFile(const std::string& path, std::span<const uint8_t> bytes, FileOps& ops) {
  const std::string temp = tempPathFor(path);
  // A temporary file left by a crash holds nothing that was ever committed: it goes.
  struct stat st {};
  // lstat sees a link itself, so a dangling one is also found and removed.
  if (::lstat(temp.c_str(), &st) == 0 && ops.removeFile(temp.c_str()) != 0) {
    int err = errno;
    return failure("cannot remove the stale temporary file " + temp, err);
  }

  int fd = ops.createNew(temp.c_str());
  if (fd < 0) {
    int err = errno;
    return failure("cannot create the temporary file " + temp, err);
  }

  // Called right after the failed call, before anything else can change errno.
  auto abandon = [&](const char* what, bool stillOpen, int err) {
    // After a failed close the descriptor may already be released and its number reused, so it is
    // not closed again.
    if (stillOpen) ops.close(fd);
    ops.removeFile(temp.c_str());
    return failure(std::string("cannot ") + what + " the temporary file " + temp, err);
  };

  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part: if 200 of 300 bytes go, the next call starts at 200 and asks for
    // 100.
    ssize_t n = ops.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing means the device is full.
    if (n <= 0) return abandon("write", true, n == 0 ? ENOSPC : errno);
    done += size_t(n);
  }
  // Synced before the rename; otherwise a power cut could leave the final name on a file whose
  // data never reached the disk.
  if (ops.sync(fd) != 0) return abandon("sync", true, errno);
  if (ops.close(fd) != 0) return abandon("close", false, errno);
  if (ops.rename(temp.c_str(), path.c_str()) != 0) return abandon("rename over the save file", false, errno);
  // A failure from here on means the target already holds the new bytes, unlike the earlier
  // failures, which leave the old file untouched.
  if (Status s = syncFolder(folderOf(path), ops); !s)
    return Status::fail("the new file is in place but may not survive a power cut: " + s.error());
  return {};
}

Result<size_t> readSmallFile(const std::string& path, std::span<uint8_t> buffer) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    return Error{"cannot open it: " + reason(err)};
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat st {};
  // Measured through the open descriptor, so the file checked is the one read even if the path is
  // replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    return Error{"cannot look at it: " + reason(err)};
  }
  if (!S_ISREG(st.st_mode)) return Error{"it is not a regular file"};
  auto tooLarge = [&] {
    return Error{"the file is larger than a save file can be (" + std::to_string(buffer.size()) + " bytes)"};
  };
  // The sign is tested first, since a negative size would become huge in the unsigned comparison.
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
  // With a 4096-byte buffer, a file of exactly 4096 bytes gives 0 here and is accepted, while a
  // 4097th byte is refused.
  ssize_t n;
  do {
    n = ::read(fd, &extra, 1);
  } while (n < 0 && errno == EINTR);
  if (n != 0) return tooLarge();
  return got;
}

}  // namespace bf

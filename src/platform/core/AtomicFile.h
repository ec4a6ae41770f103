// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the game writes a file it keeps (the saves, the replays, the options): a crash-safe replace
// (temporary file in the same folder, sync, rename, sync the folder), and a bounded read. Every file-system
// call goes through FileOps so that tests can fail or stop any one of them.
#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/Result.h"

namespace bf {

// The file-system calls a replace makes, with POSIX meaning: -1 and errno on failure.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int makeFolder(const char* path);
  virtual int removeFile(const char* path);
  virtual int createNew(const char* path);  // write-only, fails if something is there already
  virtual ssize_t write(int fd, const void* data, size_t size);
  virtual int sync(int fd);
  virtual int close(int fd);
  virtual int rename(const char* from, const char* to);
  virtual int link(const char* from, const char* to);  // fails with EEXIST if `to` is taken
  virtual int openFolder(const char* path);            // read-only, for sync()

  // The real file system.
  static FileOps& system();
  // The same, but new files are readable by their owner only (mode 0600): for a secret such as a sign-in
  // token.
  static FileOps& ownerOnly();
};

// The temporary file this process writes a save of `path` to first: beside it, so the rename stays on one
// file system, and named after the process, so that two games saving into one folder never share one.
std::string tempPathFor(const std::string& path);

// Removes the temporary files of `path` that no live writer is using (see AtomicFile.cpp for the rule).
Status removeStaleTemporaries(const std::string& path, FileOps& ops = FileOps::system());

// Why `path` may not be replaced by a save ("... is a folder, not a save file"), or "" when it is a regular
// file or nothing is there.
std::string notASaveFile(const std::string& path);

// Creates the folder if it is missing (an existing folder is reused) and makes the new entry durable.
Status ensureFolder(const std::string& folder, FileOps& ops = FileOps::system());

// Replaces the file at `path` by exactly `bytes` so that a crash or a failure at any point leaves either the
// old file whole or the new one whole: only a regular file or nothing is replaced, stale temporary files are
// removed, the bytes go to a new temporary file which is synced and renamed over `path`, then the folder is
// synced. On failure the temporary file is removed and the message names the step and the system's reason.
Status replaceFile(const std::string& path, std::span<const uint8_t> bytes, FileOps& ops = FileOps::system());

// Puts a new file holding exactly `bytes` at `path` when nothing is there, as one step: the name is taken
// only once the bytes are written and synced, and never from another writer who took it first (two games
// naming a replay at once). False when the name is taken; nothing is written then. Where the file system has
// no hard links (a browser's), the name is taken by a rename once seen free (see AtomicFile.cpp).
Result<bool> createFile(const std::string& path, std::span<const uint8_t> bytes,
                        FileOps& ops = FileOps::system());

// Reads the whole regular file at `path` into `buffer`; a file larger than the buffer is refused before any
// of it is read. Gives the number of bytes read.
Result<size_t> readSmallFile(const std::string& path, std::span<uint8_t> buffer);

}  // namespace bf

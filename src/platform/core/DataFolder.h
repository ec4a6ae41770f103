// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks on the persistent data folder at start: whether the game can keep anything in it, and the advisory
// lock a windowed game holds on it so that a second one started on the same folder says so instead of sharing
// it.
#include <string>

namespace bf {

// Why the folder cannot hold saves and the log ("it is a file, not a folder", "Permission denied"), or ""
// when it can.
std::string dataFolderProblem(const std::string& folder);

// The lock on a data folder ("bitfall.lock" inside it), held while the object lives. Another process's lock
// is seen at once, never waited for; the system drops the lock when the process ends, however it ends.
class DataFolderLock {
 public:
  explicit DataFolderLock(const std::string& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  // True when another game holds the folder. A lock that cannot be taken for another reason (a read-only
  // folder) does not stop the game: it has nothing to guard there.
  bool heldElsewhere() const { return heldElsewhere_; }

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
};

}  // namespace bf

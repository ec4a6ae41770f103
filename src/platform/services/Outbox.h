// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the online client still has to tell its server, kept in a folder of the data folder so that nothing is
// lost to a crash, a kill or a server that is down: each entry one file, written whole through the crash-safe
// writer and named by a number that only grows, so that entries go out in the order they were made. An entry
// leaves only once the server has answered it for good. A run carries a key of its own (made when it was
// queued), which the server uses to count a run sent twice — its first answer lost — once.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace bf {

class Log;

struct OutboxEntry {
  enum class Kind { Run, Unlock };
  int64_t number = 0;
  Kind kind = Kind::Run;
  std::string key;    // a run's key; an unlock's achievement id
  int64_t score = 0;  // a run's claimed score
  std::string body;   // a run's replay bytes
};

class Outbox {
 public:
  Outbox(Log& log, std::string folder);

  // Writes the entry (its number given here); fails with the writer's message, the entry then not kept.
  Status add(OutboxEntry entry);
  // Every entry, oldest first. A damaged file is named in a warning line and set aside ("<file>.damaged").
  std::vector<OutboxEntry> entries();
  void remove(const OutboxEntry& entry);
  const std::string& folder() const { return folder_; }

  // A fresh run key: 32 hex digits from the system's random source (never the game's seeded one).
  static std::string newKey();

 private:
  std::string pathOf(int64_t number) const;
  Log& log_;
  std::string folder_;
};

}  // namespace bf

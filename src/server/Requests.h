// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the API reads from a request, each parser on its own so that it can be tested and fuzzed without a
// server: every one gives the value or a message for the 400 answer, and none throws.
#include <cstdint>
#include <optional>
#include <string>

namespace bf::server {

struct Bad {
  std::string why;
};
// The value, or why the request is bad.
template <class T>
class Parsed {
 public:
  Parsed(T v) : value_(std::move(v)) {}
  Parsed(Bad b) : why_(std::move(b.why)) {}
  bool ok() const { return value_.has_value(); }
  const T& value() const { return *value_; }
  const std::string& error() const { return why_; }

 private:
  std::optional<T> value_;
  std::string why_;
};

// A display name: 3 to 16 letters, digits, '_' or '-'.
Parsed<std::string> parseName(const std::string& name);
// The body {"name": N}, at most a few hundred bytes of JSON.
Parsed<std::string> parseNameBody(const std::string& body);
// The body {"id": "bf_ach_..."} or {"id": ..., "steps": N}: an achievement the game reports.
struct AchievementReport {
  std::string id;
  int64_t steps = 0;  // 0 unlocks
};
Parsed<AchievementReport> parseAchievementBody(const std::string& body);
// X-Bitfall-Score: a whole number from 0 to 2^31 - 1, digits only.
Parsed<int64_t> parseScore(const std::string& header);
// X-Bitfall-Run-Key: the game's own id of a run, 16 to 64 letters, digits or '-'; "" when the header is
// absent.
Parsed<std::string> parseRunKey(const std::string& header);
// A positive id in a path.
Parsed<int64_t> parseId(const std::string& text);
// "all", "daily/YYYY-MM-DD" (a real date) or "character/K" (K from 0 to 99), as the store names boards.
Parsed<std::string> parseBoardName(const std::string& name);
// offset (default 0, at most 1,000,000) and limit (default 20, 1 to 100); "" for a parameter not given.
struct Paging {
  int64_t offset = 0, limit = 20;
};
Parsed<Paging> parsePaging(const std::string& offset, const std::string& limit);
// Authorization: "Bearer <id>.<secret>", the secret 64 hex digits.
struct Credentials {
  int64_t playerId = 0;
  std::string secret;
};
std::optional<Credentials> parseBearer(const std::string& header);

// The name folded to lower case, by which names are unique.
std::string nameKey(const std::string& name);

}  // namespace bf::server

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/ServiceDefinitions.h"

#include <set>

#include "platform/core/JsonFile.h"

namespace bf {

namespace {

using json = nlohmann::json;

// The string member `key` of an entry, or an error message naming it.
std::string stringMember(const json& e, const char* key, const std::string& where, std::string& err) {
  // Only the first problem is kept: an entry lacking both id and name is reported for its id. The
  // empty string returned on failure could also be a real value, so callers must test err, not the
  // result.
  if (!e.contains(key) || !e[key].is_string()) {
    if (err.empty()) err = where + ": \"" + key + "\" must be a string";
    return {};
  }
  return e[key].get<std::string>();
}

}  // namespace

// The pointer leads into the achievements vector, so it holds only until that vector is changed or
// destroyed. An unknown id gives null.
const AchievementDef* ServiceDefinitions::achievement(std::string_view id) const {
  for (const auto& a : achievements)
    if (a.id == id) return &a;
  return nullptr;
}

const LeaderboardDef* ServiceDefinitions::leaderboard(std::string_view id) const {
  for (const auto& l : leaderboards)
    if (l.id == id) return &l;
  return nullptr;
}

Result<ServiceDefinitions> parseServiceDefinitions(const json& j, const std::string& file) {
  if (!j.is_object()) return Error{file + ": expected an object with \"achievements\" and \"leaderboards\""};
  ServiceDefinitions defs;
  if (j.contains("player")) {
    if (!j["player"].is_string()) return Error{file + ": \"player\" must be a string"};
    defs.playerName = j["player"].get<std::string>();
  }
  for (const char* list : {"achievements", "leaderboards"})
    if (!j.contains(list) || !j[list].is_array()) return Error{file + ": \"" + list + "\" must be a list"};

  // One set serves both loops, so a leaderboard may not reuse an achievement's identifier either.
  std::set<std::string> seen;
  std::string err;
  const json& achievements = j["achievements"];
  for (size_t i = 0; i < achievements.size() && err.empty(); ++i) {
    const json& e = achievements[i];
    // Positions count from 0: the third entry is reported as achievement 2.
    std::string where = file + ": achievement " + std::to_string(i);
    if (!e.is_object()) return Error{where + ": expected an object"};
    AchievementDef a;
    a.id = stringMember(e, "id", where, err);
    a.name = stringMember(e, "name", where, err);
    a.description = stringMember(e, "description", where, err);
    if (!err.empty()) break;
    if (a.id.empty()) return Error{where + ": \"id\" is empty"};
    if (e.contains("steps")) {
      // 3.0 is refused as well, since the JSON library holds it as a float. Without the member,
      // the default of 1 stands.
      if (!e["steps"].is_number_integer() || e["steps"].get<int64_t>() < 1)
        return Error{where + " (\"" + a.id + "\"): \"steps\" must be a whole number of at least 1"};
      a.steps = e["steps"].get<int64_t>();
    }
    if (!seen.insert(a.id).second) return Error{where + ": the identifier \"" + a.id + "\" is used twice"};
    defs.achievements.push_back(std::move(a));
  }
  const json& boards = j["leaderboards"];
  for (size_t i = 0; i < boards.size() && err.empty(); ++i) {
    const json& e = boards[i];
    std::string where = file + ": leaderboard " + std::to_string(i);
    if (!e.is_object()) return Error{where + ": expected an object"};
    LeaderboardDef l;
    l.id = stringMember(e, "id", where, err);
    l.name = stringMember(e, "name", where, err);
    if (!err.empty()) break;
    if (l.id.empty()) return Error{where + ": \"id\" is empty"};
    if (!seen.insert(l.id).second) return Error{where + ": the identifier \"" + l.id + "\" is used twice"};
    defs.leaderboards.push_back(std::move(l));
  }
  // A stringMember failure ends its loop through err; one among the achievements also keeps the
  // leaderboard loop from starting.
  if (!err.empty()) return Error{err};
  return defs;
}

Result<ServiceDefinitions> loadServiceDefinitions(const std::string& file) {
  return parseJsonFile(file, &parseServiceDefinitions);
}

}  // namespace bf

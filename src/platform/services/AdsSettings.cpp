// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/AdsSettings.h"

#include <cmath>
#include <set>

#include "platform/core/JsonFile.h"

namespace bf {

namespace {

using json = nlohmann::json;

// Keeps "absent" apart from "wrong": nullopt when the key is missing, -1 when the value is not a
// finite number. Callers refuse negatives anyway, so -1 needs no error path of its own.
std::optional<float> seconds(const json& e, const char* key) {
  if (!e.contains(key)) return std::nullopt;
  if (!e[key].is_number()) return -1.0f;
  double v = e[key].get<double>();
  return std::isfinite(v) ? float(v) : -1.0f;
}

}  // namespace

// The pointer leads into the placements vector and holds only while that vector is unchanged.
const AdPlacement* AdsSettings::placement(std::string_view id) const {
  for (const auto& p : placements)
    if (p.id == id) return &p;
  return nullptr;
}

Result<AdsSettings> parseAdsSettings(const json& j, const std::string& file) {
  if (!j.is_object()) return Error{file + ": expected an object with \"store_id\" and \"placements\""};
  AdsSettings s;
  if (!j.contains("store_id") || !j["store_id"].is_string() || j["store_id"].get<std::string>().empty())
    return Error{file + ": \"store_id\" must be a non-empty string"};
  s.storeId = j["store_id"].get<std::string>();
  if (auto load = seconds(j, "loadSeconds")) {
    if (*load < 0) return Error{file + ": \"loadSeconds\" must be a number of seconds, 0 or more"};
    s.loadSeconds = *load;
  }
  if (!j.contains("placements") || !j["placements"].is_array())
    return Error{file + ": \"placements\" must be a list"};
  std::set<std::string> seen;
  for (size_t i = 0; i < j["placements"].size(); ++i) {
    const json& e = j["placements"][i];
    std::string where = file + ": placement " + std::to_string(i);
    if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || e["id"].get<std::string>().empty())
      return Error{where + ": expected an object with a non-empty \"id\""};
    AdPlacement p;
    p.id = e["id"].get<std::string>();
    where += " (\"" + p.id + "\")";
    if (!seen.insert(p.id).second) return Error{where + ": used twice"};
    // A missing "kind" means a video. A "kind" that is not a string makes value() throw, which
    // loadAdsSettings turns into an Error.
    std::string kind = e.value("kind", std::string("video"));
    if (kind == "banner")
      p.kind = AdPlacement::Kind::Banner;
    else if (kind != "video")
      return Error{where + ": \"kind\" must be \"video\" or \"banner\""};
    for (const char* key : {"title", "text"}) {
      if (!e.contains(key)) continue;
      if (!e[key].is_string()) return Error{where + ": \"" + key + "\" must be a string"};
      (std::string_view(key) == "title" ? p.title : p.text) = e[key].get<std::string>();
    }
    if (p.kind == AdPlacement::Kind::Video) {
      auto length = seconds(e, "seconds");
      if (!length || *length <= 0) return Error{where + ": a video needs \"seconds\", a number above 0"};
      p.seconds = *length;
      p.skippableAfter = seconds(e, "skippableAfter");
      // Both ends are allowed: for an 8 second video 0 and 8 pass, while 9 and the -1 of a
      // malformed value are refused.
      if (p.skippableAfter && (*p.skippableAfter < 0 || *p.skippableAfter > p.seconds))
        return Error{where + ": \"skippableAfter\" must be between 0 and the video's \"seconds\""};
    }
    s.placements.push_back(std::move(p));
  }
  return s;
}

Result<AdsSettings> loadAdsSettings(const std::string& file) {
  return parseJsonFile(file, &parseAdsSettings);
}

}  // namespace bf

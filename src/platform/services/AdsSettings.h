// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The advertising settings, read from assets/services/ads.json: the placements as the local client plays
// them. Which advertising service the game reports to is not a setting of the game's own: a build or a player
// names one (the options file's `ad-store-id`, or --ad-store-id), and with none there are no ads
// (ServicesSystem).
//
//   {"loadSeconds": 1.5,
//    "placements": [{"id": "video", "kind": "video", "seconds": 8, "skippableAfter": 3, "title": "...",
//    "text": "..."},
//                   {"id": "BannerAD", "kind": "banner", "text": "..."}]}
//
// A placement without "skippableAfter" cannot be skipped. Times are seconds of real time.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace bf {

class Engine;

struct AdPlacement {
  enum class Kind { Video, Banner };
  std::string id;
  Kind kind = Kind::Video;
  float seconds = 0;                    // how long a video plays
  std::optional<float> skippableAfter;  // from when a video can be skipped; never without it
  std::string title;                    // what the ad shows
  std::string text;
};

struct AdsSettings {
  float loadSeconds = 1.5f;  // until a placement is ready, after initializing or after it was shown
  std::vector<AdPlacement> placements;

  const AdPlacement* placement(std::string_view id) const;
};

// Errors name the file, the placement and what is wrong.
Result<AdsSettings> parseAdsSettings(const nlohmann::json& j, const std::string& file);
Result<AdsSettings> loadAdsSettings(const std::string& file);

// The game's identifier at the advertising service from now on in this engine, in place of the options file's
// (the command line's choice). An empty identifier removes the override.
void setAdStoreIdOverride(Engine& engine, std::string storeId);

}  // namespace bf

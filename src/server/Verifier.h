// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Verification of a submitted run: the replay is played again by the game's own engine and game code
// (headless, the silent audio output) on the assets this server serves, and must reach the score the game
// claims and the run's recorded end (its fingerprint). A replay of another format version, game build or
// assets is refused as unverifiable, never accepted unverified; one that plays too long in game time or in
// CPU time is refused, so that a hostile replay cannot hold a worker. The run's starting upgrades must have
// been paid for by the points the player's earlier verified runs banked, at the prices of these assets.
//
// One verification at a time per object. The server runs its workers as processes of their own, so that a
// replay that takes one down takes nothing else with it.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/Store.h"

namespace bf::server {

struct VerifierLimits {
  double maxGameSeconds = 3600;  // the replay's own length, by its frames' times
  double maxCpuSeconds = 30;     // spent playing it, on the verifying thread
};

class Verifier {
 public:
  Verifier(std::string assetsDir, VerifierLimits limits);

  // The verdict on `replay`, whose game claims `claimedScore`, for a player whose earlier verified runs
  // banked `bankedBefore` points; nothing when `abandon` was set while it played (the server stopping at
  // once).
  std::optional<Verdict> verify(const std::string& replay, int64_t claimedScore, int64_t bankedBefore,
                                const std::atomic<bool>* abandon = nullptr) const;

  const std::string& assetsHash() const { return assetsHash_; }
  // Steps to unlock each incremental achievement of these assets (assets/services/game_services.json).
  const std::map<std::string, int64_t>& achievementSteps() const { return achievementSteps_; }

 private:
  // Whether the character panel of these assets offers shape `shape` with these attributes (Speed, Control,
  // ItemDraw, Bounciness, Breakability, Glitches) and lives.
  bool offered(int shape, const std::array<double, 6>& attributes, int lives) const;

  std::string assetsDir_, assetsHash_;
  VerifierLimits limits_;
  std::map<std::string, int64_t> achievementSteps_;
  // The price of each level of each upgrade ("Speed", ...) at these assets' prices.
  std::map<std::string, std::vector<int64_t>> prices_;
  // Each character the panel offers, in its order: the six attributes, then its lives.
  std::vector<std::array<double, 7>> characters_;
};

}  // namespace bf::server

#pragma once
// Verification of a submitted run: the replay is played again by the game's own engine and game code (headless,
// the silent audio output) on the assets this server serves, and must reach the score the game claims and the
// run's recorded end (its fingerprint). A replay of another format version, game build or assets is refused as
// unverifiable, never accepted unverified; one that plays too long in game time or in CPU time is refused, so
// that a hostile replay cannot hold a worker. The run's starting upgrades must have been paid for by the points
// the player's earlier verified runs banked, at the prices of these assets.
//
// One verification at a time per process: the game's statics (the chosen character) are the process's.
#include <atomic>
#include <cstdint>
#include <optional>
#include <map>
#include <string>

#include "server/Store.h"

namespace bf::server {

struct VerifierLimits {
  double maxGameSeconds = 3600;  // the replay's own length, by its frames' times
  double maxCpuSeconds = 30;     // spent playing it, on the verifying thread
};

class Verifier {
public:
  Verifier(std::string assetsDir, VerifierLimits limits);

  // The verdict on `replay`, whose game claims `claimedScore`, for a player whose earlier verified runs banked
  // `bankedBefore` points; nothing when `abandon` was set while it played (the server stopping at once).
  std::optional<Verdict> verify(const std::string& replay, int64_t claimedScore, int64_t bankedBefore,
                                const std::atomic<bool>* abandon = nullptr) const;

  const std::string& assetsHash() const { return assetsHash_; }
  // Steps to unlock each incremental achievement of these assets (assets/services/game_services.json).
  const std::map<std::string, int64_t>& achievementSteps() const { return achievementSteps_; }
  // What the upgrade levels cost at these assets' prices, by upgrade ("Speed", ...): the price of each level.
  const std::map<std::string, std::vector<int64_t>>& prices() const { return prices_; }

private:
  std::string assetsDir_, assetsHash_;
  VerifierLimits limits_;
  std::map<std::string, int64_t> achievementSteps_;
  std::map<std::string, std::vector<int64_t>> prices_;
};

}  // namespace bf::server

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the player's descent into points: each time the player is more than DistanceToEarn units below the
// height of the last award (or of the latest SetY), the whole part of ScoreMult + 1 is added to the banked
// UpgradePoints and the lifetime TotalPoints of the progression store, and to the two per-run counters. At
// most one award per call; the reference then moves to where the player is, so overshoot is not carried over,
// and climbing never moves it. A plain object owned by the Player.
#include "platform/core/FieldCodec.h"
#include "platform/core/Ref.h"

namespace bf {

class Player;
class ProgressionSave;

class PointsSystem {
 public:
  int DistanceToEarn = 100;  // world units of descent per award
  float StartingY = 0;       // the player's height at the latest SetY
  float TempY = 0;           // the height the next award is measured from
  int PointsEarnedThisRun = 0;
  int PointsEarnedBeforeDeath = 0;  // since the last death

  // Binds to `p` and its progression store and takes its current height as the reference.
  void SetY(Player& p);
  void EarnFromDistance();
  // Adds to the bank and the total, not to the per-run counters.
  void Add(int p);
  // Takes `p` from the bank and the total; when that would leave less than 1 in the bank, both become 0.
  void Lose(int p);

  // The player it was last bound to by SetY, or nullptr.
  Player* owner() const { return player.get(); }

  // The five numbers above, for the Player's "points" field.
  void copyCountersFrom(const PointsSystem& other);

 private:
  void showScore();
  Ref<Player> player;
  Ref<ProgressionSave> save;
};

template <>
struct FieldCodec<PointsSystem> {
  static json save(const PointsSystem& p);
  static Status load(const json& j, PointsSystem& p, const LoadContext& ctx);
};

}  // namespace bf

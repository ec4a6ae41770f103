// SPDX-License-Identifier: GPL-3.0-or-later
#include "attributes/PointsSystem.h"

#include <string>

#include "attributes/PlayerStats.h"
#include "platform/core/Engine.h"
#include "player/Feedback.h"
#include "player/Player.h"
#include "progression/ProgressionSave.h"
#include "screens/HUD.h"

namespace bf {

void PointsSystem::SetY(Player& p) {
  player = &p;
  save = p.save;
  StartingY = TempY = p.object().position().y;
}

void PointsSystem::EarnFromDistance() {
  if (!player || !save) return;
  const float y = player->object().position().y;
  if (!(TempY - y > float(DistanceToEarn))) return;
  const float mult = player->stats ? player->stats->ScoreMult : 0;
  const int award = saturatingInt(double(mult) + 1);
  save->UpgradePoints = saturatingAdd(save->UpgradePoints, award);
  save->TotalPoints = saturatingAdd(save->TotalPoints, award);
  PointsEarnedThisRun = saturatingAdd(PointsEarnedThisRun, award);
  PointsEarnedBeforeDeath = saturatingAdd(PointsEarnedBeforeDeath, award);
  showScore();
  feedback::pointsWon(player->engine(), player->object().position(), award);
  player->engine().log().info("You have Earned '" + std::to_string(award) + "' points!");
  TempY = y;
}

void PointsSystem::Add(int p) {
  if (!save) return;
  save->UpgradePoints = saturatingAdd(save->UpgradePoints, p);
  save->TotalPoints = saturatingAdd(save->TotalPoints, p);
  showScore();
  player->engine().log().info("You have Added " + std::to_string(p));
}

void PointsSystem::Lose(int p) {
  if (!save) return;
  // Worked out in 64 bits so that the subtraction cannot overflow. From a bank of 10, losing 9
  // leaves 1, while losing 10 clears the bank and the total.
  if (int64_t(save->UpgradePoints) - p >= 1) {
    save->UpgradePoints = saturatingAdd(save->UpgradePoints, -int64_t(p));
    save->TotalPoints = saturatingAdd(save->TotalPoints, -int64_t(p));
  } else {
    save->UpgradePoints = 0;
    save->TotalPoints = 0;
  }
  showScore();
  player->engine().log().info("You have Lost " + std::to_string(p));
}

void PointsSystem::showScore() {
  // Reads save unchecked; the callers have tested it already.
  if (player && player->hUD) player->hUD->SetScore(save->UpgradePoints);
}

// The bindings to player and store are left as they are.
void PointsSystem::copyCountersFrom(const PointsSystem& o) {
  DistanceToEarn = o.DistanceToEarn;
  StartingY = o.StartingY;
  TempY = o.TempY;
  PointsEarnedThisRun = o.PointsEarnedThisRun;
  PointsEarnedBeforeDeath = o.PointsEarnedBeforeDeath;
}

json FieldCodec<PointsSystem>::save(const PointsSystem& p) {
  return {{"DistanceToEarn", p.DistanceToEarn},
          {"StartingY", p.StartingY},
          {"TempY", p.TempY},
          {"PointsEarnedThisRun", p.PointsEarnedThisRun},
          {"PointsEarnedBeforeDeath", p.PointsEarnedBeforeDeath}};
}

Status FieldCodec<PointsSystem>::load(const json& j, PointsSystem& p, const LoadContext&) {
  if (!j.is_object()) return Status::fail("expected an object of the points counters");
  auto whole = [&](const char* key, int& out) -> Status {
    // The key is tested before it is read, because indexing a const object with a missing key is
    // undefined.
    if (!j.contains(key) || !j[key].is_number_integer())
      return Status::fail(std::string(key) + ": expected a whole number");
    out = j[key].get<int>();
    return {};
  };
  auto number = [&](const char* key, float& out) -> Status {
    if (!j.contains(key) || !j[key].is_number())
      return Status::fail(std::string(key) + ": expected a number");
    out = j[key].get<float>();
    return {};
  };
  // The list is built before the loop starts, so all five fields are tried even if one fails; the
  // first failure in this order is returned, and the good fields are already stored.
  for (Status s : {whole("DistanceToEarn", p.DistanceToEarn), number("StartingY", p.StartingY),
                   number("TempY", p.TempY), whole("PointsEarnedThisRun", p.PointsEarnedThisRun),
                   whole("PointsEarnedBeforeDeath", p.PointsEarnedBeforeDeath)})
    if (!s) return s;
  return {};
}

}  // namespace bf

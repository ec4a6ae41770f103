// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's achievement events, as reports to the social service: unlocks (100 percent progress) and
// increments of the incremental achievements. Every report is fire-and-forget.
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class Social;

class Achievements : public Component {
 public:
  static constexpr int kCrackingTheCodeAbove = 10;  // points in one run needed, exclusive

  void OpenAchievmentPanel();
  void UnlockBrandYourself();
  // Every death: the points earned since the previous one, to the four point achievements.
  void UpdatePoints(int points);
  void UpdateHelloWorld(int points);
  void UpdateStackOverflow(int points);
  void UpdateEr404(int points);
  void UpdateHackThePlanet(int points);
  void UnlockLearnTheTruth();
  void UnlockLeaveNoTrace();
  void UnlockTellTheWorld();
  void CheckPointsInOneRun(int points);
  void UnlockCrackingTheCode();
  void UnlockSystemFighter();
  void UnlockMasterClass();
  // Every death: the surfaces broken in the run so far, to the three breakable achievements.
  void UpdateBreakables(int breakables);
  void UpdateScriptKiddie(int breakables);
  void UpdateDebugLogError(int breakables);
  void UpdateFirewall(int breakables);
  void UnlockGod();

  static void describe(Describe<Achievements>& d);

 private:
  Social& social() const;
  void unlock(const char* id) const;
  void increment(const char* id, int steps) const;
};

}  // namespace bf

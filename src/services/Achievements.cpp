// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Achievements.h"

#include "platform/core/Engine.h"
#include "platform/services/ServicesSystem.h"
#include "services/GameServiceIds.h"

namespace bf {

// Asked of the engine for each report, so no reference to the service is kept between calls.
Social& Achievements::social() const {
  return engine().system<ServicesSystem>().social();
}

// Progress is a percentage, so 100.0 completes the achievement in one report; those that build up
// in steps go through increment instead.
void Achievements::unlock(const char* id) const {
  social().reportProgress(id, 100.0);
}

// The steps are an amount to add, not a new total: reports of 3 and then 4 add 7. The number is
// passed on unchecked, zero included.
void Achievements::increment(const char* id, int steps) const {
  social().incrementAchievement(id, steps);
}

void Achievements::OpenAchievmentPanel() {
  social().showAchievementsPanel();
}

void Achievements::UnlockBrandYourself() {
  unlock(GameServiceIds::achievement_brand_yourself);
}

// Each of the four gets the whole amount, not a share: 7 points send four increments of 7. Calling
// one of the four as well for the same points would add them to that achievement twice.
void Achievements::UpdatePoints(int points) {
  UpdateHelloWorld(points);
  UpdateStackOverflow(points);
  UpdateEr404(points);
  UpdateHackThePlanet(points);
}

void Achievements::UpdateHelloWorld(int points) {
  increment(GameServiceIds::achievement_hello_world, points);
}
void Achievements::UpdateStackOverflow(int points) {
  increment(GameServiceIds::achievement_stack_overflow, points);
}
void Achievements::UpdateEr404(int points) {
  increment(GameServiceIds::achievement_err_404, points);
}
void Achievements::UpdateHackThePlanet(int points) {
  increment(GameServiceIds::achievement_hack_the_planet, points);
}

void Achievements::UnlockLearnTheTruth() {
  unlock(GameServiceIds::achievement_learn_the_truth);
}
void Achievements::UnlockLeaveNoTrace() {
  unlock(GameServiceIds::achievement_leave_no_trace);
}
void Achievements::UnlockTellTheWorld() {
  unlock(GameServiceIds::achievement_tell_the_world);
}

// The limit itself does not count: 10 points send nothing, 11 send the unlock. Nothing records
// that it was sent, so a later run above the limit reports it again.
void Achievements::CheckPointsInOneRun(int points) {
  if (points > kCrackingTheCodeAbove) UnlockCrackingTheCode();
}

void Achievements::UnlockCrackingTheCode() {
  unlock(GameServiceIds::achievement_cracking_the_code);
}
void Achievements::UnlockSystemFighter() {
  unlock(GameServiceIds::achievement_system_fighter);
}
void Achievements::UnlockMasterClass() {
  unlock(GameServiceIds::achievement_master_class);
}

// One number goes in full to three achievements: 5 sends three increments of 5.
void Achievements::UpdateBreakables(int breakables) {
  UpdateScriptKiddie(breakables);
  UpdateDebugLogError(breakables);
  UpdateFirewall(breakables);
}

void Achievements::UpdateScriptKiddie(int breakables) {
  increment(GameServiceIds::achievement_script_kiddie, breakables);
}
void Achievements::UpdateDebugLogError(int breakables) {
  increment(GameServiceIds::achievement_debuglogerror, breakables);
}
void Achievements::UpdateFirewall(int breakables) {
  increment(GameServiceIds::achievement_whats_a_firewall, breakables);
}

void Achievements::UnlockGod() {
  unlock(GameServiceIds::achievement_password_god);
}

// The private helpers are left out, so a caller by name can reach only the ids fixed above. A new
// event needs its own entry here to be reachable that way.
void Achievements::describe(Describe<Achievements>& d) {
  d.op("OpenAchievmentPanel", &Achievements::OpenAchievmentPanel)
      .op("UnlockBrandYourself", &Achievements::UnlockBrandYourself)
      .op("UpdatePoints", &Achievements::UpdatePoints)
      .op("UpdateHelloWorld", &Achievements::UpdateHelloWorld)
      .op("UpdateStackOverflow", &Achievements::UpdateStackOverflow)
      .op("UpdateEr404", &Achievements::UpdateEr404)
      .op("UpdateHackThePlanet", &Achievements::UpdateHackThePlanet)
      .op("UnlockLearnTheTruth", &Achievements::UnlockLearnTheTruth)
      .op("UnlockLeaveNoTrace", &Achievements::UnlockLeaveNoTrace)
      .op("UnlockTellTheWorld", &Achievements::UnlockTellTheWorld)
      .op("CheckPointsInOneRun", &Achievements::CheckPointsInOneRun)
      .op("UnlockCrackingTheCode", &Achievements::UnlockCrackingTheCode)
      .op("UnlockSystemFighter", &Achievements::UnlockSystemFighter)
      .op("UnlockMasterClass", &Achievements::UnlockMasterClass)
      .op("UpdateBreakables", &Achievements::UpdateBreakables)
      .op("UpdateScriptKiddie", &Achievements::UpdateScriptKiddie)
      .op("UpdateDebugLogError", &Achievements::UpdateDebugLogError)
      .op("UpdateFirewall", &Achievements::UpdateFirewall)
      .op("UnlockGod", &Achievements::UnlockGod);
}

BF_COMPONENT(Achievements)

}  // namespace bf

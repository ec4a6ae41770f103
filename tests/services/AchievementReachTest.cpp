// SPDX-License-Identifier: GPL-3.0-or-later
// Every achievement the local services' definitions list is reached through the game, as its description
// says: deaths with their points, the breakables broken, the checkpoints and the loop; a colour picked for
// the shape; a stun glitched out of; spikes taken with a shield; every shop line complete. The table holds a
// case for each listed achievement, so one added to the definitions without anything in the game that reports
// it fails here.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "EngineFixture.h"
#include "attributes/PlayerStats.h"
#include "attributes/PointsSystem.h"
#include "course/Spikes_Obs.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Event.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ServiceStore.h"
#include "platform/services/ServicesSystem.h"
#include "platform/ui/Button.h"
#include "player/Player.h"
#include "player/StateNames.h"
#include "progression/ProgressionData.h"
#include "progression/SaveLayout.h"
#include "progression/SaveSystem.h"
#include "services/GameServiceIds.h"

namespace bf::test {
namespace {

class AchievementReach : public EngineFixture {
 public:
  // The table's cases play through these.
  using EngineFixture::dataDir;
  using EngineFixture::engine;
  using EngineFixture::frames;
  using EngineFixture::keyDownUp;
  using EngineFixture::obj;
  LocalGameServices& games() { return engine->system<ServicesSystem>().localGameServices(); }
  bool unlocked(const std::string& id) {
    for (const AchievementDef& a : games().definitions().achievements)
      if (a.id == id) return games().store() && games().store()->steps(id) >= a.steps;
    return false;
  }
  void load(const char* scene) {
    engine->log().setConsole(false);
    Status s = engine->loadSceneNow(scene);
    ASSERT_TRUE(s.ok()) << s.error();
    frames(2);
  }
  // The practice shaft with the player hanging at its start, once the opening is over; the menu before it
  // signs the player in, as a game started on the title does.
  Player& idle() {
    load("MainMenu");
    load("Practice");
    Player* p = engine->findFirst<Player>();
    for (int i = 0; i < 60 * 8 && p->curState != kIdleName; ++i) frames(1);
    return *p;
  }
  void die(Player& p) {
    p.EnterNewState(kDead);
    frames(2);
  }
  void diesWith(std::function<void(Player&)> set) {
    Player& p = idle();
    set(p);
    die(p);
  }
};

using Reach = std::function<void(AchievementReach&)>;
struct ReachCase {
  const char* id;
  Reach reach;
};

void pointsOfALife(AchievementReach& t, int points) {
  t.diesWith([&](Player& p) { p.points->PointsEarnedBeforeDeath = points; });
}
void breakablesOfARun(AchievementReach& t, int broken) {
  t.diesWith([&](Player& p) { p.BrokenObjects = broken; });
}

const std::vector<ReachCase>& cases() {
  using G = GameServiceIds;
  static const std::vector<ReachCase> all = {
      {G::achievement_hello_world, [](AchievementReach& t) { pointsOfALife(t, 100); }},
      {G::achievement_stack_overflow, [](AchievementReach& t) { pointsOfALife(t, 1000); }},
      {G::achievement_err_404, [](AchievementReach& t) { pointsOfALife(t, 4040); }},
      {G::achievement_hack_the_planet, [](AchievementReach& t) { pointsOfALife(t, 25000); }},
      {G::achievement_script_kiddie, [](AchievementReach& t) { breakablesOfARun(t, 10); }},
      {G::achievement_debuglogerror, [](AchievementReach& t) { breakablesOfARun(t, 100); }},
      {G::achievement_whats_a_firewall, [](AchievementReach& t) { breakablesOfARun(t, 500); }},
      {G::achievement_learn_the_truth,
       [](AchievementReach& t) { t.diesWith([](Player& p) { p.CheckPoint = 4; }); }},
      {G::achievement_leave_no_trace,
       [](AchievementReach& t) { t.diesWith([](Player& p) { p.CheckPoint = 7; }); }},
      {G::achievement_tell_the_world,
       [](AchievementReach& t) { t.diesWith([](Player& p) { p.hasLooped = true; }); }},
      {G::achievement_cracking_the_code,
       [](AchievementReach& t) { t.diesWith([](Player& p) { p.points->PointsEarnedThisRun = 11; }); }},
      {G::achievement_brand_yourself,
       [](AchievementReach& t) {
         t.load("MainMenu");
         ASSERT_EQ(callOperation(t.obj("Menu"), "MainMenu", "HighlightOn", nullptr), "");
         t.frames(60);
         t.obj("HighlightPanel/Frame/Box/Content/HighlightContent/Highlights/Highlight1")
             .getComponent<Button>()
             ->click();
       }},
      {G::achievement_system_fighter,
       [](AchievementReach& t) {
         Player& p = t.idle();
         p.EnterNewState(kFalling);
         p.EnterNewState(kStunned);
         p.stats->Glitches = 1;
         t.keyDownUp("W");
         t.frames(2);
         EXPECT_EQ(p.lastState, kStunnedName);
       }},
      {G::achievement_master_class,
       [](AchievementReach& t) {
         Player& p = t.idle();
         p.stats->Shields = 1;
         Object* spikes = t.engine->spawn("Spikes", p.object().position());
         ASSERT_NE(spikes, nullptr);
         spikes->findInSubtree<Spikes_Obs>()->EffectPlayer(p.object(), 1);
         EXPECT_NE(p.curState, kDeadName);
       }},
      {G::achievement_password_god,
       [](AchievementReach& t) {
         // The whole shop bought in earlier runs; the shop's button checks it.
         ProgressionData shop;
         shop.Speed = shop.Control = shop.Bounciness = shop.Breakability = 5;
         shop.ItemDraw = 4;
         shop.Rockets = shop.Lives = 3;
         std::filesystem::create_directories(t.dataDir.path() / "Saves");
         ASSERT_TRUE(replaceFile(t.dataDir.str() + "/Saves/prog.data", encodeRecord(shop)).ok());
         t.load("MainMenu");
         ASSERT_EQ(callOperation(t.obj("Menu"), "MainMenu", "ShopOn", nullptr), "");
         t.frames(60);
         t.obj("ShopPanel/Frame/Box/Content/ShopContent/Buy").getComponent<Button>()->click();
       }},
  };
  return all;
}

class EachAchievement : public AchievementReach, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(EachAchievement, IsReachedThroughTheGame) {
  GetParam().reach(*this);
  EXPECT_TRUE(unlocked(GetParam().id)) << GetParam().id;
}

INSTANTIATE_TEST_SUITE_P(Listed, EachAchievement, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ReachCase>& c) {
                           return std::string(c.param.id);
                         });

TEST_F(AchievementReach, EveryListedAchievementHasAWayToBeReached) {
  load("MainMenu");
  std::set<std::string> listed, reached;
  for (const AchievementDef& a : games().definitions().achievements) listed.insert(a.id);
  for (const ReachCase& c : cases()) reached.insert(c.id);
  EXPECT_EQ(listed, reached) << "an achievement listed with nothing in the game that reports it";
}

}  // namespace
}  // namespace bf::test

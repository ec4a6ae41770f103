// SPDX-License-Identifier: GPL-3.0-or-later
// Watching the last seconds before a run's final death again, on the real play scene: the replayed run
// reaches the same death, plays in slow motion and hands the run-end screen back as it was, whether it ends
// or is skipped; nothing of the player's (saves, statistics, recordings, statics) changes; a run shorter than
// the stretch is watched from its start; a run that cannot be replayed is not offered.
#include <fmt/core.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "EngineFixture.h"
#include "attributes/PointsSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/InputReplay.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "player/StateNames.h"
#include "progression/CharacterChoices.h"
#include "progression/ProgressionSave.h"
#include "run/DeathReplay.h"
#include "run/RunFingerprint.h"
#include "run/RunRecorder.h"
#include "run/RunRewind.h"
#include "screens/DeathMenu.h"
#include "services/AdManager.h"

namespace bf::test {
namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> filesIn(const std::filesystem::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      out[e.path().lexically_relative(folder).string()] = bytes.str();
    }
  return out;
}

// A one-life run of the play scene: launched once the opening is over, then left to fall to its death, played
// up to the end-of-run menu. The death's frame and the player's fingerprint there are noted.
class DeathReplayTest : public EngineFixture {
 protected:
  void SetUp() override {
    CharacterChoices::of(*engine).FirstTime = true;
    CharacterChoices::of(*engine).Lives = 0;
    CharacterChoices::of(*engine).ShapeType = 2;
    engine->app().setOffline(true);  // no video over the menu at the run's end
    ASSERT_TRUE(engine->loadSceneNow("Play").ok());
    engine->findFirst<RunRecorder>()->KeptSeconds = keptSeconds;
    engine->frame();  // the run-end screens are put away on their first activation
    for (int frame = 2; frame <= 120 * 60 && !obj("DeathCanvas/Panel").activeInTree(); ++frame) {
      Input& in = engine->input();
      in.beginFrame();
      in.setKey("Space", frame >= 600 && frame % 300 < 4);
      engine->frame();
      Player* p = engine->findFirst<Player>(true);
      if (!deathFingerprint && p->curState == kDeadName) {
        deathFrame = frame;
        deathFingerprint = playerFingerprint(*p);
      }
    }
    ASSERT_TRUE(obj("DeathCanvas/Panel").activeInTree());
    ASSERT_NE(deathFingerprint, 0u);
  }

  DeathReplay& replay() { return *engine->findFirst<DeathReplay>(); }
  std::string label(const char* path) { return toUtf8(obj(path).getComponent<Text>()->text); }
  // Frames while the replay plays, at most `limit`; how many were run.
  int watch(int limit = 60 * 60) {
    int n = 0;
    while (replay().Playing && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }

  double keptSeconds = 12;
  int deathFrame = 0;
  uint64_t deathFingerprint = 0;
};

// The same with where play stood kept from the run's start on.
class ShortRun : public DeathReplayTest {
 protected:
  ShortRun() { keptSeconds = 60; }
};

TEST_F(DeathReplayTest, TheReplayedRunReachesTheSameDeath) {
  RunRecorder& recorder = *engine->findFirst<RunRecorder>();
  ASSERT_NE(recorder.finishedRun(), nullptr);
  auto stretch = recorder.finalStretch(5);
  ASSERT_TRUE(stretch.has_value());
  // The recorder hears of the death as it comes; the stretch starts on a frame boundary.
  EXPECT_NEAR(double(stretch->fromFrame), deathFrame - 5 * 60, 1);
  EXPECT_NEAR(stretch->deathTime - stretch->fromTime, 5.0, 1.0 / 60);
  auto rewind = RunRewind::start(*engine, *recorder.finishedRun());
  ASSERT_TRUE(rewind.ok()) << rewind.error();
  EXPECT_TRUE((*rewind)->catchUp(size_t(deathFrame), 1'000'000));
  Player* replayed = (*rewind)->engine().findFirst<Player>(true);
  ASSERT_NE(replayed, nullptr);
  EXPECT_EQ(replayed->curState, kDeadName);
  EXPECT_EQ(fingerprintText(playerFingerprint(*replayed)), fingerprintText(deathFingerprint));
}

TEST_F(DeathReplayTest, WatchingPlaysInSlowMotionAndTheMenuComesBackAsItWas) {
  const auto shown =
      std::make_pair(label("DeathCanvas/Panel/PointsEarned"), label("DeathCanvas/Panel/TotalPointsEarned"));
  const int points = engine->findFirst<Player>(true)->points->PointsEarnedThisRun;
  const auto files = filesIn(dataDir.path());
  const auto choices = characterChoicesJson(CharacterChoices::of(*engine));
  AdManager* ads = AdManager::instance(*engine).get();
  ASSERT_NE(ads, nullptr);

  ASSERT_TRUE(obj("DeathCanvas/Panel/WatchAgain").activeInTree());  // offered
  runScenario(R"([{"click": "DeathCanvas/Panel/WatchAgain"}])");
  EXPECT_TRUE(replay().Playing);
  EXPECT_FALSE(obj("DeathCanvas").active());
  EXPECT_TRUE(obj("DeathReplay/ReplayCanvas").activeInTree());
  EXPECT_NE(engine->system<RenderSystem>().standIn().engine.get(), nullptr);
  for (int i = 0; i < 3 && replay().Rewinding; ++i) frames(1);
  EXPECT_FALSE(replay().Rewinding);  // a 20-second run is caught up with in a few frames
  // Five seconds before the death and one after, at half speed.
  EXPECT_NEAR(replay().TimeLeft, 12.0f, 0.1f);
  EXPECT_EQ(label("DeathReplay/ReplayCanvas/TimeLeft"), fmt::format("x0.5  {:.1f} s", replay().TimeLeft));
  EXPECT_NEAR(watch(), 12 * 60, 3);

  EXPECT_FALSE(replay().Playing);
  EXPECT_EQ(engine->system<RenderSystem>().standIn().engine.get(), nullptr);
  EXPECT_FALSE(obj("DeathReplay/ReplayCanvas").active());
  EXPECT_TRUE(obj("DeathCanvas/Panel").activeInTree());
  EXPECT_FALSE(obj("DeathCanvas/DFPanel").active());
  EXPECT_TRUE(obj("DeathCanvas").getComponent<Animator>()->BoolParameter("DeathCanvas_Glitching"));
  EXPECT_EQ(
      std::make_pair(label("DeathCanvas/Panel/PointsEarned"), label("DeathCanvas/Panel/TotalPointsEarned")),
      shown);
  // Nothing of the player's changed: saves, statistics, kept runs, the run's points, the statics.
  EXPECT_EQ(filesIn(dataDir.path()), files);
  EXPECT_EQ(engine->findFirst<Player>(true)->points->PointsEarnedThisRun, points);
  EXPECT_EQ(characterChoicesJson(CharacterChoices::of(*engine)), choices);
  EXPECT_EQ(AdManager::instance(*engine).get(), ads);
  EXPECT_TRUE(logged("[replays] death replay ended"));
}

TEST_F(DeathReplayTest, SkipBringsTheMenuBackAtOnceAndTheVideoStillPaysOnce) {
  auto& save = *engine->findFirst<ProgressionSave>(true);
  const int bank = save.UpgradePoints;
  const int points = engine->findFirst<Player>(true)->points->PointsEarnedThisRun;
  ASSERT_GT(points, 0);
  replay().Watch();
  frames(30);
  EXPECT_TRUE(replay().Playing);
  runScenario(R"([{"get": "@DeathReplay", "field": "DeathReplay.Playing"},
                  {"click": "DeathReplay/ReplayCanvas/Skip"}])");
  EXPECT_FALSE(replay().Playing);
  EXPECT_TRUE(obj("DeathCanvas/Panel").activeInTree());
  EXPECT_TRUE(logged("[replays] death replay skipped"));
  // Escape skips too.
  replay().Watch();
  runScenario(R"([{"frames": 30}, {"press": "Escape"}, {"frames": 1}, {"release": "Escape"}])");
  EXPECT_FALSE(replay().Playing);
  obj("DeathCanvas").getComponent<DeathMenu>()->WatchAd();
  EXPECT_EQ(save.UpgradePoints, bank + points);
  // Watched again after the video: the second payout is not undone nor paid again.
  replay().Watch();
  watch();
  obj("DeathCanvas").getComponent<DeathMenu>()->WatchAd();
  EXPECT_EQ(save.UpgradePoints, bank + points);
}

TEST_F(ShortRun, ARunShorterThanTheStretchIsWatchedFromItsStart) {
  replay().Seconds = 30;
  replay().Watch();
  frames(1);
  EXPECT_FALSE(replay().Rewinding);
  EXPECT_EQ(label("DeathReplay/ReplayCanvas/TimeLeft"), fmt::format("x0.5  {:.1f} s", replay().TimeLeft));
  // From the run's start to a second after its death, at half speed.
  EXPECT_NEAR(replay().TimeLeft, 2.0f * (float(deathFrame) / 60 + 1), 0.1f);
}

TEST_F(DeathReplayTest, ARunThatCannotBePlayedAgainIsNotOffered) {
  InputRecording elsewhere = *engine->findFirst<RunRecorder>()->finishedRun();
  elsewhere.values["scene"] = "Nowhere";
  auto rewind = RunRewind::start(*engine, elsewhere);
  ASSERT_FALSE(rewind.ok());
  EXPECT_NE(rewind.error().find("Nowhere"), std::string::npos) << rewind.error();

  // A run that ends without its recording: the menu opens without WATCH AGAIN.
  ASSERT_TRUE(engine->loadSceneNow("Play").ok());
  frames(4 * 60);  // the opening
  (void)engine->system<InputReplay>().stopRecording();
  engine->findFirst<Player>()->EnterNewState(kDead);
  for (int i = 0; i < 4 * 60 && !obj("DeathCanvas/Panel").activeInTree(); ++i) frames(1);
  ASSERT_TRUE(obj("DeathCanvas/Panel").activeInTree());
  EXPECT_FALSE(obj("DeathCanvas/Panel/WatchAgain").active());

  // The next run has not ended: there is nothing to watch yet.
  ASSERT_TRUE(engine->loadSceneNow("Play").ok());
  frames(1);
  replay().Watch();
  EXPECT_FALSE(replay().Playing);
  EXPECT_FALSE(obj("DeathCanvas/Panel/WatchAgain").active());
  EXPECT_TRUE(
      logged("[replays] the end of this run cannot be watched again: it was not recorded, or has not ended"));
}

}  // namespace
}  // namespace bf::test

// SPDX-License-Identifier: GPL-3.0-or-later
// The HUD's badge on the play scene says what kind of run is on screen: nothing for a plain run, DAILY for
// the day's course, REPLAY for a recorded run being watched, both for a daily run's replay.
#include "EngineFixture.h"
#include "platform/core/InputReplay.h"
#include "platform/ui/Text.h"
#include "run/DailyRun.h"
#include "run/ReplayCommand.h"

namespace bf::test {
namespace {

TEST(RunBadge, SaysWhatKindOfRunIsOnScreen) {
  struct Case {
    bool daily, replay;
    const char* badge;
  } cases[] = {
      {false, false, ""}, {true, false, "DAILY"}, {false, true, "REPLAY"}, {true, true, "DAILY REPLAY"}};
  for (const Case& c : cases) {
    TempDir data;
    EngineConfig config;
    config.dataDir = data.str();
    Engine e(config);
    e.log().setConsole(false);
    if (c.replay) {
      InputRecording r;
      r.values["scene"] = "Play";
      if (c.daily) r.values["daily"] = "2026-12-25";
      r.frames.assign(10, InputFrame{1.0f / 60, {}});
      ASSERT_TRUE(startReplay(e, r).ok());
    } else {
      if (c.daily) e.system<DailyRun>().start();
      ASSERT_TRUE(e.loadSceneNow("Play").ok());
    }
    e.frame();
    Object* badge = e.resolvePath("HUD/RunBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(toUtf8(badge->getComponent<Text>()->text), c.badge) << c.daily << c.replay;
  }
}

}  // namespace
}  // namespace bf::test

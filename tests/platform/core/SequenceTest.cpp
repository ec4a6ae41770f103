// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>

#include "CoreFixture.h"

namespace bf::test {

namespace {
// Marks each step of a timed routine with the game time at which it ran.
class Stepper : public Component {
 public:
  std::vector<double> at;
  bool failMidway = false;
  void onFirstActivation() override { startSequence(Run(0.5f)); }
  static void describe(Describe<Stepper>&) {}

 private:
  Sequence Run(float period) {
    for (int i = 0; i < 4; ++i) {
      at.push_back(engine().time().time());
      // Thrown after the time is stored, so the failing second step is still recorded.
      if (failMidway && i == 1) throw std::runtime_error("midway");
      co_await wait(period);
    }
  }
};
BF_COMPONENT(Stepper)

class RealTimer : public Component {
 public:
  int ticks = 0;
  void onFirstActivation() override { startSequence(Run()); }
  static void describe(Describe<RealTimer>&) {}

 private:
  Sequence Run() {
    co_await waitRealtime(1.0f);
    ++ticks;
    co_await nextFrame();
    ++ticks;
  }
};
BF_COMPONENT(RealTimer)
}  // namespace

class CoreSequence : public CoreFixture {
 protected:
  void SetUp() override {
    loadJson(R"({"objects": [{"name": "S", "components": [{"type": "Stepper"}, {"type": "RealTimer"}]}]})");
  }
  Stepper& stepper() { return *obj("S").getComponent<Stepper>(); }
};

TEST_F(CoreSequence, RunsAtOnceThenWaitsInScaledGameTime) {
  ASSERT_EQ(stepper().at.size(), 1u);
  engine->time().setTimeScale(0.5f);
  simulate(0.9f);  // 0.45 s of game time
  EXPECT_EQ(stepper().at.size(), 1u);
  // 1.1 s in all, 0.55 s of game time, which passes the 0.5 s wait.
  simulate(0.2f);
  ASSERT_EQ(stepper().at.size(), 2u);
  EXPECT_NEAR(stepper().at[1] - stepper().at[0], 0.5, 1.0 / 60);
  // Adds 1.5 s of game time, about 2.05 s in all, enough for four waits of 0.5 s.
  simulate(3);
  EXPECT_EQ(stepper().at.size(), 4u);
  EXPECT_EQ(engine->runningSequences(), 0u);
}

TEST_F(CoreSequence, RealTimeWaitsIgnoreTheTimeScale) {
  engine->time().setTimeScale(0.1f);
  auto& rt = *obj("S").getComponent<RealTimer>();
  simulate(0.95f);
  EXPECT_EQ(rt.ticks, 0);
  int waited = 0;
  while (rt.ticks == 0 && waited < 60) frames(1), ++waited;
  EXPECT_EQ(rt.ticks, 1);
  EXPECT_LE(waited, 5);  // one real second after it began, whatever the scale
  frames(1);
  EXPECT_EQ(rt.ticks, 2);
}

TEST_F(CoreSequence, StopsForGoodWhenItsObjectBecomesInactive) {
  obj("S").setActive(false);
  EXPECT_EQ(engine->runningSequences(), 0u);
  obj("S").setActive(true);
  simulate(3);
  // Reactivation does not call onFirstActivation again, so nothing restarts the routine: the count
  // stays at 1.
  EXPECT_EQ(stepper().at.size(), 1u);
}

TEST_F(CoreSequence, StopsWithItsObjectsRemoval) {
  engine->remove(obj("S"));
  simulate(1);
  EXPECT_EQ(engine->runningSequences(), 0u);
}

TEST_F(CoreSequence, AnErrorInsideEndsTheSequenceWithALogLine) {
  stepper().failMidway = true;
  simulate(2);
  EXPECT_EQ(stepper().at.size(), 2u);
  EXPECT_TRUE(engine->log().contains("[core] Stepper.sequence on \"S\": midway"));
}

}  // namespace bf::test

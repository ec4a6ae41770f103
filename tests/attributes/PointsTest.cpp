// SPDX-License-Identifier: GPL-3.0-or-later
// Points for distance fallen, and plain gains and losses.
#include <gmock/gmock.h>

#include "../player/PlayFixture.h"
#include "attributes/PlayerStats.h"
#include "attributes/PointsSystem.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "progression/ProgressionSave.h"
#include "screens/HUD.h"

namespace bf::test {
namespace {

class Points : public PlayFixture {
 protected:
  PointsSystem& points() { return *player().points; }
  ProgressionSave& bank() { return *player().save; }
  // Puts the player at height y, takes it as the reference, and clears the log.
  void referenceAt(float y) {
    player().object().setPosition({0, y, 0});
    points().SetY(player());
    infoLines();
  }
  void descendTo(float y) {
    player().object().setPosition({0, y, 0});
    points().EarnFromDistance();
  }
  std::string scoreLabel() { return toUtf8(hud().Score->text); }
};

TEST_F(Points, ADescentOfExactlyTheDistanceEarnsNothingAndJustOverEarnsOne) {
  referenceAt(0);
  descendTo(-100);
  EXPECT_EQ(bank().UpgradePoints, 0);
  descendTo(-100.01f);
  EXPECT_EQ(bank().UpgradePoints, 1);
  EXPECT_EQ(bank().TotalPoints, 1);
  EXPECT_EQ(points().PointsEarnedThisRun, 1);
  EXPECT_EQ(points().PointsEarnedBeforeDeath, 1);
  EXPECT_EQ(scoreLabel(), "1");
  EXPECT_THAT(infoLines(), ::testing::ElementsAre("You have Earned '1' points!"));
  EXPECT_FLOAT_EQ(points().TempY, -100.01f);
}

TEST_F(Points, ALongDescentEarnsOnceAndTheNextAwardCountsFromThere) {
  referenceAt(10);
  descendTo(-240);
  EXPECT_EQ(bank().UpgradePoints, 1);
  descendTo(-330);
  EXPECT_EQ(bank().UpgradePoints, 1);
  descendTo(-341);
  EXPECT_EQ(bank().UpgradePoints, 2);
}

TEST_F(Points, ClimbingNeverEarnsAndNeverMovesTheReference) {
  referenceAt(0);
  descendTo(-60);
  descendTo(40);
  EXPECT_FLOAT_EQ(points().TempY, 0);
  descendTo(-101);
  EXPECT_EQ(bank().UpgradePoints, 1);
}

struct MultCase {
  float scoreMult;
  int award;
};

class Multiplier : public Points, public ::testing::WithParamInterface<MultCase> {};

TEST_P(Multiplier, TheAwardIsTheWholePartOfTheMultiplierPlusOne) {
  stats().ScoreMult = GetParam().scoreMult;
  referenceAt(0);
  descendTo(-150);
  EXPECT_EQ(bank().UpgradePoints, GetParam().award);
  EXPECT_EQ(points().PointsEarnedThisRun, GetParam().award);
}

INSTANTIATE_TEST_SUITE_P(Cases, Multiplier,
                         ::testing::Values(MultCase{0, 1}, MultCase{0.5f, 1}, MultCase{1.0f, 2},
                                           MultCase{2.99f, 3}));

TEST_F(Points, TheOpeningsDropCountsTowardsTheFirstAward) {
  EXPECT_FLOAT_EQ(points().TempY, 0);  // taken on first activation, before the drop
  toIdle();
  EXPECT_FLOAT_EQ(points().TempY, 0);
  descendTo(-101);
  EXPECT_EQ(bank().UpgradePoints, 1);
}

TEST_F(Points, FallingEarnsEveryHundredUnits) {
  launch();
  player().object().setPosition({0, -95, 0});
  for (int i = 0; i < 200 && bank().UpgradePoints == 0; ++i) step();
  EXPECT_EQ(bank().UpgradePoints, 1);
  EXPECT_LT(player().object().position().y, -100);
}

TEST_F(Points, AddRaisesBankAndTotalButNotTheRunsCounters) {
  bank().UpgradePoints = 5;
  bank().TotalPoints = 50;
  infoLines();
  points().Add(7);
  EXPECT_EQ(bank().UpgradePoints, 12);
  EXPECT_EQ(bank().TotalPoints, 57);
  EXPECT_EQ(points().PointsEarnedThisRun, 0);
  EXPECT_EQ(points().PointsEarnedBeforeDeath, 0);
  EXPECT_EQ(scoreLabel(), "12");
  EXPECT_THAT(infoLines(), ::testing::ElementsAre("You have Added 7"));
}

// The points counter belongs to the Player; its Add and Lose are bound as "PointsSystem.…" on the player's
// object.
TEST_F(Points, AddAndLoseAreBindableOperations) {
  bank().UpgradePoints = 5;
  bank().TotalPoints = 50;
  runScenario(R"([{"call": "#Player", "op": "PointsSystem.Add", "arg": 10},
                  {"call": "#Player", "op": "PointsSystem.Lose", "arg": 3}])");
  EXPECT_EQ(bank().UpgradePoints, 12);
  EXPECT_EQ(bank().TotalPoints, 57);
  auto out = runScenario(R"([{"call": "#Player", "op": "PointsSystem.Add", "arg": 2.5}])", false);
  EXPECT_THAT(out.back()["error"].get<std::string>(), ::testing::HasSubstr("must be a whole number"));
  EXPECT_EQ(bank().UpgradePoints, 12);
}

struct LoseCase {
  int bank, total, lose;
  int bankAfter, totalAfter;
};

class Lose : public Points, public ::testing::WithParamInterface<LoseCase> {};

TEST_P(Lose, TakesPointsAwayAndClearsBothWhenTheBankWouldDropBelowOne) {
  const auto c = GetParam();
  bank().UpgradePoints = c.bank;
  bank().TotalPoints = c.total;
  infoLines();
  points().Lose(c.lose);
  EXPECT_EQ(bank().UpgradePoints, c.bankAfter);
  EXPECT_EQ(bank().TotalPoints, c.totalAfter);
  EXPECT_EQ(scoreLabel(), std::to_string(c.bankAfter));
  EXPECT_THAT(infoLines(), ::testing::ElementsAre("You have Lost " + std::to_string(c.lose)));
}

INSTANTIATE_TEST_SUITE_P(Cases, Lose,
                         ::testing::Values(LoseCase{10, 40, 10, 0, 0},  // the whole bank: the total goes too
                                           LoseCase{10, 40, 9, 1, 31},  // one point less
                                           LoseCase{3, 40, 8, 0, 0},    // more than the bank
                                           // Values from a save file at the 32-bit limits: no overflow.
                                           LoseCase{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, 0},
                                           LoseCase{INT32_MAX, INT32_MIN + 5, 10, INT32_MAX - 10,
                                                    INT32_MIN}));

// Banked points read from a save file may sit at the 32-bit limit: sums stop there instead of overflowing.
TEST_F(Points, GainsStopAtTheLargestWholeNumber) {
  bank().UpgradePoints = INT32_MAX - 3;
  bank().TotalPoints = INT32_MAX;
  points().Add(7);
  EXPECT_EQ(bank().UpgradePoints, INT32_MAX);
  EXPECT_EQ(bank().TotalPoints, INT32_MAX);
  points().Add(INT32_MIN);
  EXPECT_EQ(bank().UpgradePoints, -1);
  EXPECT_EQ(bank().TotalPoints, -1);

  bank().UpgradePoints = INT32_MAX;
  player().stats->ScoreMult = 3e38f;  // a multiplier beyond any whole number
  referenceAt(1000);
  descendTo(0);
  EXPECT_EQ(bank().UpgradePoints, INT32_MAX);
  EXPECT_EQ(points().PointsEarnedThisRun, INT32_MAX);
}

}  // namespace
}  // namespace bf::test

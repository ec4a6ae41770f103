// SPDX-License-Identifier: GPL-3.0-or-later
// The upgrade shop on a fixture panel with two lines (Speed: 10, 20, 30; Lives: 5, 15), acting through the
// operations the shop's buttons are bound to, and reading the balance, labels, level colours, sounds, log
// lines and the progression file.
#include <gmock/gmock.h>

#include "../platform/services/ServicesFixture.h"
#include "SaveTestUtil.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/ProgressionSave.h"
#include "progression/ProgressionShopManager.h"
#include "progression/ProgressionShopOption.h"
#include "progression/SaveSystem.h"
#include "services/GameServiceIds.h"

namespace bf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A level's image is compared with these by exact equality: kOwned once bought, kPending while it
// is in the inquiry, kOther otherwise, also for a level just taken back.
const Color kOther{0.2f, 0.2f, 0.2f, 1}, kPending{1, 1, 0, 1}, kOwned{0, 1, 0, 1};

class ShopTest : public ServicesFixture {
 protected:
  // Writes the progression file the shop opens with: `points` banked and the given Speed and Lives levels.
  void bank(int points, int speed = 0, int lives = 0, int rockets = 0) {
    loadJson(R"({"objects": [{"name": "P", "components": [{"type": "ProgressionSave"}]}]})");
    ProgressionSave& p = *obj("P").getComponent<ProgressionSave>();
    p.UpgradePoints = points, p.TotalPoints = points + 1000, p.Speed = speed, p.Lives = lives,
    p.Rockets = rockets;
    ASSERT_TRUE(SaveSystem::SaveProgression(*engine, p));
  }
  void open() {
    loadFixture("progression/shop.json");
    engine->system<AudioSystem>().takeRecord();
    engine->log().take();
  }
  ProgressionShopManager& shop() { return *obj("Shop").getComponent<ProgressionShopManager>(); }
  ProgressionShopOption& line(const std::string& name) {
    return *obj("Shop/" + name).getComponent<ProgressionShopOption>();
  }
  ProgressionSave& store() { return *obj("Stores").getComponent<ProgressionSave>(); }
  std::string label(const std::string& path) { return toUtf8(obj(path).getComponent<Text>()->text); }
  std::string balance() { return label("Shop/Balance"); }
  Color level(const std::string& name, int i) {
    return obj("Shop/" + name + "/L" + std::to_string(i)).getComponent<Image>()->color;
  }
  // The clips started since the last call (a new one first stops the one before: those stops are left out).
  std::vector<std::string> clips() {
    std::vector<std::string> out;
    for (const SoundEvent& e : engine->system<AudioSystem>().takeRecord())
      if (e.how != SoundHow::Stop) out.push_back(e.clip);
    return out;
  }
  std::vector<LogLine> lines() { return engine->log().take(); }
  ProgressionData file() {
    Bytes b = readBytes(dataDir.path() / "Saves/prog.data");
    ProgressionData d;
    d.Speed = i32At(b, 227), d.Control = i32At(b, 231), d.ItemDraw = i32At(b, 235),
    d.Bounciness = i32At(b, 239);
    d.Breakability = i32At(b, 243), d.Rockets = i32At(b, 247), d.Lives = i32At(b, 251);
    d.UpgradePoints = i32At(b, 255), d.TotalPoints = i32At(b, 259);
    return d;
  }
};

TEST_F(ShopTest, OpensWithTheBankedPointsAndTheOwnedLevels) {
  bank(25, 1);
  open();
  EXPECT_EQ(shop().TempUpgradePoints, 25);
  EXPECT_EQ(balance(), "25");
  EXPECT_EQ(line("Speed").CurUpgrade, 1);
  // With one Speed level owned the label shows the price at index 1 of 10, 20, 30. Lives owns none
  // and shows its first price, 5.
  EXPECT_EQ(label("Shop/Speed/Price"), "20");
  EXPECT_EQ(label("Shop/Lives/Price"), "5");
  EXPECT_EQ(level("Speed", 0), kOwned);
  EXPECT_EQ(level("Speed", 1), kOther);
}

TEST_F(ShopTest, ALevelIsPaidFromTheBalanceUntilItNoLongerCovers) {
  bank(25);
  open();
  line("Speed").IncreaseInquiry();
  EXPECT_EQ(shop().TempUpgradePoints, 15);
  EXPECT_EQ(balance(), "15");
  // The label already moves on to the second level while the first is pending, so the price shown
  // depends on owned and pending levels together.
  EXPECT_EQ(label("Shop/Speed/Price"), "20");
  EXPECT_EQ(level("Speed", 0), kPending);
  EXPECT_THAT(clips(), ElementsAre("ui_accept"));
  EXPECT_THAT(lines(), IsEmpty());

  // The second level costs 20. The 25 banked points would cover it, but the 15 left after the
  // first do not, and that remainder decides.
  line("Speed").IncreaseInquiry();
  EXPECT_THAT(clips(), ElementsAre("ui_refuse"));
  // The warning names the banked points, not the balance left.
  EXPECT_THAT(lines(), ElementsAre(LogLine{LogLevel::Warning,
                                           "You need more points. You have 25. But it costs 20 points."}));
  EXPECT_EQ(shop().TempUpgradePoints, 15);
  EXPECT_EQ(line("Speed").Inquiry, 1);
  EXPECT_EQ(level("Speed", 1), kOther);
  // A pending level is not yet taken from the store: it still holds 25 until BuyAll.
  EXPECT_EQ(store().UpgradePoints, 25);
}

TEST_F(ShopTest, TheLastLevelShowsTheMaximumAndNothingMoreCanBeAdded) {
  bank(100, 1);
  open();
  line("Speed").IncreaseInquiry();  // k = 2 = n - 1: the last level is next
  line("Speed").IncreaseInquiry();
  // The owned first level is not charged again, so the two new ones cost 20 and 30 and leave 50.
  EXPECT_EQ(shop().TempUpgradePoints, 100 - 20 - 30);
  EXPECT_EQ(label("Shop/Speed/Price"), "Max Speed");
  EXPECT_EQ(level("Speed", 2), kPending);
  EXPECT_THAT(clips(), ElementsAre("ui_accept", "ui_accept"));

  // One owned and two pending make three, the line's maximum. The 50 points left play no part,
  // hence a different warning from the one for too few points.
  line("Speed").IncreaseInquiry();
  EXPECT_THAT(clips(), ElementsAre("ui_refuse"));
  EXPECT_THAT(lines(), ElementsAre(LogLine{LogLevel::Warning, "Cannot increase inquiry"}));
  EXPECT_EQ(shop().TempUpgradePoints, 50);
  EXPECT_EQ(line("Speed").Inquiry, 2);
}

TEST_F(ShopTest, TakingBackReturnsThePriceAndTheColourWithNothingPendingItRefuses) {
  bank(40);
  open();
  line("Speed").DecreaseInquiry();
  EXPECT_THAT(lines(), ElementsAre(LogLine{LogLevel::Warning, "You're at 0 inquiry already"}));
  EXPECT_THAT(clips(), ElementsAre("ui_refuse"));
  EXPECT_EQ(shop().TempUpgradePoints, 40);
  EXPECT_EQ(line("Speed").Inquiry, 0);

  line("Speed").IncreaseInquiry();
  line("Speed").IncreaseInquiry();
  // Drops the two accept sounds, so that the empty list below shows that a successful taking back
  // is silent.
  clips();
  line("Speed").DecreaseInquiry();
  // Two levels took 10 and 20 from 40. The later one goes back first, so 10 + 20 = 30.
  EXPECT_EQ(shop().TempUpgradePoints, 30);
  EXPECT_EQ(label("Shop/Speed/Price"), "20");
  EXPECT_EQ(level("Speed", 1), kOther);
  EXPECT_EQ(level("Speed", 0), kPending);
  EXPECT_THAT(clips(), IsEmpty());
}

TEST_F(ShopTest, BuyAllWithNothingPendingSavesTheBalanceAndTheLevelsAsTheyWere) {
  bank(25, 1, 1);
  open();
  shop().BuyAll();
  EXPECT_EQ(file().UpgradePoints, 25);
  EXPECT_EQ(file().Speed, 1);
  EXPECT_EQ(file().Lives, 1);
  EXPECT_EQ(file().TotalPoints, 1025);
  EXPECT_TRUE(logged("Progression Data has been Saved!"));
  // After a save the store's own copy, data, matches what was written.
  EXPECT_EQ(store().data, file());
}

TEST_F(ShopTest, BuyAllMakesThePendingLevelsOwnedAndBanksWhatIsLeft) {
  bank(60);
  open();
  line("Speed").IncreaseInquiry();
  line("Speed").IncreaseInquiry();
  line("Lives").IncreaseInquiry();
  shop().BuyAll();
  EXPECT_EQ(store().Speed, 2);
  EXPECT_EQ(store().Lives, 1);
  // The three levels cost 35 together, which leaves 25.
  EXPECT_EQ(store().UpgradePoints, 60 - 10 - 20 - 5);
  EXPECT_EQ(file(), ProgressionData(store()));
  EXPECT_EQ(line("Speed").Inquiry, 0);
  EXPECT_EQ(line("Speed").CurUpgrade, 2);
  EXPECT_EQ(level("Speed", 1), kOwned);
  // Two levels are now owned and none pending, so the price offered is that of the third.
  EXPECT_EQ(label("Shop/Speed/Price"), "30");
}

TEST_F(ShopTest, ResetRefundsEveryOwnedLevelAtItsOwnPriceAndClearsEveryLevel) {
  // Rockets has three levels but no line on this panel, so there is no price to refund them at.
  bank(7, 2, 1, 3);
  open();
  shop().ResetPoints();
  EXPECT_EQ(shop().TempUpgradePoints, 7 + 10 + 20 + 5);
  EXPECT_EQ(balance(), "42");
  // The remaining fields keep their default of zero, so the three Rockets levels must be cleared
  // too, although they bring no points. TotalPoints stays at 1007: a refund is not counted as
  // earned.
  ProgressionData expected;
  expected.UpgradePoints = 42, expected.TotalPoints = 1007;
  EXPECT_EQ(file(), expected);
  EXPECT_EQ(ProgressionData(store()), expected);
  EXPECT_EQ(line("Speed").CurUpgrade, 0);
  EXPECT_EQ(level("Speed", 0), kOther);
  EXPECT_EQ(label("Shop/Speed/Price"), "10");
}

TEST_F(ShopTest, ResetTakesBackPendingLevelsAboveOwnedOnesAtThePricePaid) {
  bank(100, 1);
  open();
  line("Speed").IncreaseInquiry();  // level 2, paid 20
  shop().ResetPoints();
  // The pending level returns 20 to the 80 left, and the owned one adds its own 10, giving 110.
  // ResetPoints also saves, as the file shows.
  EXPECT_EQ(shop().TempUpgradePoints, 110);
  EXPECT_EQ(line("Speed").Inquiry, 0);
  EXPECT_EQ(file().UpgradePoints, 110);
  EXPECT_EQ(level("Speed", 1), kOther);
}

TEST_F(ShopTest, TheFullShopAchievementNeedsEveryLineAtItsMaximum) {
  // Speed is full with three levels, while Lives has one of its two.
  bank(0, 3, 1);
  open();
  // Reports made during loading are dropped, so what follows comes from CheckGod alone.
  social().takeReports();
  shop().CheckGod();
  EXPECT_THAT(social().takeReports(), IsEmpty());

  // Just the line is changed and the store still says 1, so the check goes by the lines'
  // CurUpgrade.
  line("Lives").CurUpgrade = 2;
  shop().CheckGod();
  auto reports = social().takeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, GameServiceIds::achievement_password_god);
}

TEST_F(ShopTest, AnUnknownTypeNeverTouchesTheStore) {
  bank(50, 1);
  open();
  ProgressionShopOption& l = line("Speed");
  // The names are matched with their case: "speed" is not "Speed".
  l.UpgradeType = "speed";
  l.SetUpgradeCount();
  EXPECT_THAT(lines(), ElementsAre(LogLine{LogLevel::Error, "Upgrade Type: speed does not exist."}));
  l.IncreaseInquiry();
  // After an attempt to add a level and to buy it, the stored Speed is still 1 and nothing is left
  // pending.
  l.Upgrade();
  EXPECT_EQ(store().Speed, 1);
  EXPECT_EQ(l.Inquiry, 0);
}

TEST_F(ShopTest, ADamagedFileIsRefusedAndTheShopShowsWhatTheStoreHad) {
  std::filesystem::create_directories(dataDir.path() / "Saves");
  // The junk is long enough to hold the nine numbers that file() reads, unlike a file cut short.
  Bytes junk(264, 0x5a);
  writeBytes(dataDir.path() / "Saves/prog.data", junk);
  // open() is not used here because it would throw away the error line checked next.
  loadFixture("progression/shop.json");
  EXPECT_TRUE(loggedAt(LogLevel::Error, "cannot read " + dataDir.str() + "/Saves/prog.data"));
  EXPECT_EQ(balance(), "0");
  EXPECT_EQ(line("Speed").CurUpgrade, 0);
  // Opening the shop must not replace a file it could not read with default values.
  EXPECT_EQ(readBytes(dataDir.path() / "Saves/prog.data"), junk);
}

}  // namespace
}  // namespace bf::test

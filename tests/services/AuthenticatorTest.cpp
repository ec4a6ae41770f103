// SPDX-License-Identifier: GPL-3.0-or-later
// Sign-in on every creation, the client set up once per app run, and the menu's service buttons hidden when
// sign-in fails.
#include <gmock/gmock.h>

#include "GameServicesFixture.h"
#include "platform/core/Event.h"
#include "services/GameServicesAuthenticator.h"

namespace bf::test {

using ::testing::ElementsAre;

class AuthenticatorTest : public GameServicesFixture {
 protected:
  static constexpr const char* kSetUpLine = "[services] game services initialized";
  int setUps() const {
    int n = 0;
    for (const auto& l : engine->log().captured()) n += l.text.rfind(kSetUpLine, 0) == 0;
    return n;
  }
  bool allShown() {
    for (const char* p : {"Menu/AchievementsButton", "Menu/AchievementsImages", "Menu/LeaderboardButton",
                          "Menu/LeaderboardImages"})
      if (!obj(p).active()) return false;
    return true;
  }
};

TEST_F(AuthenticatorTest, TheFirstSetsTheClientUpAndASuccessfulSignInChangesNothing) {
  EXPECT_TRUE(GameServicesAuthenticator::platform(*engine).expired());
  loadFixture("services/menu.json");
  EXPECT_EQ(GameServicesAuthenticator::platform(*engine).lock(), services().gameServicesClient());
  EXPECT_EQ(social().active(), services().gameServicesClient().get());
  EXPECT_TRUE(games().debugLogging());
  EXPECT_TRUE(loggedAt(LogLevel::Info, "Logged in successfully"));
  EXPECT_TRUE(games().signedIn());
  EXPECT_TRUE(allShown());
  EXPECT_TRUE(HideRecorder::hidden().empty());
}

TEST_F(AuthenticatorTest, AFailedSignInHidesTheFourObjectsInOrderThenLogs) {
  engine->app().setOffline(true);
  loadFixture("services/menu.json");
  EXPECT_THAT(HideRecorder::hidden(), ElementsAre("AchievementsButton", "AchievementsImages",
                                                  "LeaderboardButton", "LeaderboardImages"));
  EXPECT_TRUE(loggedAt(LogLevel::Error, "Failed to Login"));
  EXPECT_FALSE(logged("Logged in successfully"));

  // The game plays on, and its reports still reach the client.
  ASSERT_EQ(callOperation(obj("Services"), "Achievements", "UpdateHelloWorld", 7), "");
  EXPECT_EQ(games().store()->steps("bf_ach_hello_world"), 7);
}

// A later authenticator in the same app run signs in again without setting the client up again; hidden
// buttons come back with their scene.
TEST_F(AuthenticatorTest, ASecondAuthenticatorSignsInAgainWithoutSettingUpAgain) {
  loadFixture("services/menu.json");
  auto first = GameServicesAuthenticator::platform(*engine).lock();

  games().scriptSignIn(false);
  loadFixture("services/menu.json");
  EXPECT_EQ(GameServicesAuthenticator::platform(*engine).lock(), first);
  EXPECT_EQ(setUps(), 1);
  EXPECT_EQ(countLogged("Logged in successfully"), 1);
  EXPECT_EQ(countLogged("Failed to Login"), 1);
  EXPECT_FALSE(allShown());

  games().scriptSignIn(std::nullopt);
  loadFixture("services/menu.json");
  EXPECT_EQ(setUps(), 1);
  EXPECT_EQ(countLogged("Logged in successfully"), 2);
  EXPECT_TRUE(allShown());
}

TEST_F(AuthenticatorTest, ARestartedEngineSetsItsOwnClientUp) {
  loadFixture("services/menu.json");
  restart();  // even without the reset, the static never refers to the old engine's client
  EXPECT_TRUE(GameServicesAuthenticator::platform(*engine).expired());
  loadFixture("services/menu.json");
  EXPECT_EQ(setUps(), 1);
  EXPECT_EQ(GameServicesAuthenticator::platform(*engine).lock(), services().gameServicesClient());
}

TEST_F(AuthenticatorTest, AnAuthenticatorGoneBeforeItsOutcomeIsLeftAlone) {
  engine->app().setOffline(true);
  ASSERT_TRUE(engine->loadSceneFileNow(fixturePath("services/menu.json")).ok());
  engine->remove(obj("Auth"));
  engine->frame();
  EXPECT_TRUE(HideRecorder::hidden().empty());
  EXPECT_FALSE(logged("Failed to Login"));
  EXPECT_FALSE(loggedAt(LogLevel::Error, "[core]"));
}

}  // namespace bf::test

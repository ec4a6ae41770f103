// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/GameServicesAuthenticator.h"

#include "platform/core/Engine.h"
#include "platform/services/ServicesSystem.h"

namespace bf {

namespace {
struct TheServicesClient {
  std::weak_ptr<GameServicesClient> platform;
};
}  // namespace

std::weak_ptr<GameServicesClient>& GameServicesAuthenticator::platform(Engine& engine) {
  return engine.statics<TheServicesClient>().platform;
}

void GameServicesAuthenticator::onCreate() {
  std::shared_ptr<GameServicesClient> client = platform(engine()).lock();
  if (!client) {
    client = engine().system<ServicesSystem>().gameServicesClient();
    GameServicesConfig config;
    client->initialize(config);
    client->setDebugLogging(true);
    client->activate();
    platform(engine()) = client;
  }
  // The outcome arrives later; by then this authenticator may have gone with its scene.
  Ref<GameServicesAuthenticator> self(this);
  client->authenticate([self](bool success) {
    if (self) self->signedIn(success);
  });
}

void GameServicesAuthenticator::signedIn(bool success) {
  if (success) {
    engine().log().info("Logged in successfully");
    return;
  }
  // References left unset are skipped.
  for (const Ref<Object>* o :
       {&AchievementsButton, &AchievementsImages, &LeaderboardButton, &LeaderboardImages})
    if (*o) (*o)->setActive(false);
  engine().log().error("Failed to Login");
}

void GameServicesAuthenticator::describe(Describe<GameServicesAuthenticator>& d) {
  d.field("AchievementsButton", &GameServicesAuthenticator::AchievementsButton)
      .field("AchievementsImages", &GameServicesAuthenticator::AchievementsImages)
      .field("LeaderboardButton", &GameServicesAuthenticator::LeaderboardButton)
      .field("LeaderboardImages", &GameServicesAuthenticator::LeaderboardImages);
}

BF_COMPONENT(GameServicesAuthenticator)

}  // namespace bf

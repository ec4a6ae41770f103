// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Signs the local user in to the game-services client each time it is created, setting the client up first
// when no authenticator has yet in this app run. When sign-in fails it hides the achievements and leaderboard
// buttons and their images, which stay hidden until their scene is loaded again.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"

namespace bf {

class GameServicesClient;

class GameServicesAuthenticator : public Component {
 public:
  // The set-up, activated client, shared by every authenticator of the engine (one of its game statics);
  // empty until the first one has set it up.
  static std::weak_ptr<GameServicesClient>& platform(Engine& engine);

  Ref<Object> AchievementsButton;
  Ref<Object> AchievementsImages;
  Ref<Object> LeaderboardButton;
  Ref<Object> LeaderboardImages;

  void onCreate() override;

  static void describe(Describe<GameServicesAuthenticator>& d);

 private:
  void signedIn(bool success);
};

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outside clients of one engine: the platform's game-services client and advertising client (on this
// desktop the embedded local ones), the game's social service they report through, and their work at the
// start of each frame (loads, the ad countdown, callbacks). Made on first use by
// engine.system<ServicesSystem>().
//
// Scenario steps (headless driver):
//   {"services": true}                  the reports made since the last such step, oldest first:
//                                       {"signedIn": B, "reports": [{"id": ID, "kind":
//                                       "progress"|"increment"|"score", "value": V}, ...]} ("dropped": N when
//                                       the record overflowed)
//   {"services": {"signIn": B|null}}    scripts the next sign-ins (null: the natural outcome), then prints as
//   above
//   {"online": true}                    the online client's state: {"signIn": "signedIn"|..., "player": NAME,
//                                       "queued": N, "pending": [claimed score, ...], "notice": LINE}
//   {"online": {"settle": S}}           first waits up to S seconds of real time for the server's answers
//   {"online": {"board": NAME, "aroundMe": B}} opens the board panel on NAME and waits for it, then as above
//   {"online": {"name": N}}             registers with N as the sign-in prompt would, then as above
//   {"ads": true}                       {"ready": {PLACEMENT: B, ...}, "showing": PLACEMENT|null, "banner":
//   B,
//                                       "events": [{"callback": "ready"|"started"|"error"|"finished",
//                                       "placement": P, "result": R, "message": M}, ...]} (callbacks since
//                                       the last such step)
//   {"ads": {"ready": {PLACEMENT: B|null, ...}, "result": "finished"|"skipped"|"failed"|null, "loadSeconds":
//   S}}
//                                       scripts readiness, the result of the ads shown from now on and the
//                                       load time (each key optional), then prints as above
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/AdsClient.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/Social.h"

namespace bf {

class LocalAds;
class LocalGameServices;
class OnlineGameServices;

class ServicesSystem : public System {
 public:
  explicit ServicesSystem(Engine& engine);
  ~ServicesSystem() override;

  // Shared, so that the game's statics can hold it weakly: an engine gone leaves them empty, never dangling.
  std::shared_ptr<GameServicesClient> gameServicesClient();
  AdsClient& adsClient();
  Social& social() { return social_; }

  // Plays online through the server at `url` (see OnlineGameServices.h): from now on gameServicesClient() is
  // the online client, unless the game runs offline. Call before the client is first set up.
  void useServer(const std::string& url, const std::string& playerName, bool window);
  // The online client; nullptr when the game plays with the local services only.
  OnlineGameServices* online() { return online_.get(); }

  // The embedded clients themselves, for scripting.
  LocalGameServices& localGameServices() { return *games_; }
  LocalAds& localAds() { return *ads_; }

  // The game's identifier at the advertising service: the command line's when one is set, else the options
  // file's; empty when neither names one, and then the game shows no ads.
  std::string adStoreId() const;
  void setAdStoreIdOverride(std::string id) { storeIdOverride_ = std::move(id); }

  void frameStart() override;

 private:
  Engine& engine_;
  Social social_;
  std::shared_ptr<LocalGameServices> games_;
  std::shared_ptr<OnlineGameServices> online_;
  std::unique_ptr<LocalAds> ads_;
  std::string storeIdOverride_;
};

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole run's fixture: tests/fixtures/screens/run.json is the play fixture's shaft with the services, the
// run-end canvas and the debug canvas of the game's own templates. Helpers kill the player, run out the Dead
// state's wait and read what reached the game services. The device counts as offline unless a test says
// otherwise.
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "platform/services/AdsSettings.h"
#include "platform/services/LocalAds.h"
#include "platform/services/ServicesSystem.h"
#include "platform/ui/Button.h"
#include "player/Player.h"
#include "player/PlayerDead_State.h"
#include "screens/HUD.h"

namespace bf::test {

class RunFixture : public PlayFixture {
 protected:
  void SetUp() override {
    engine->log().setConsole(false);
    // Offline unless a test says otherwise, so that no video at the end of a run depends on the machine.
    engine->app().overrideInternetAccess(InternetAccess::None);
    // A build that asks for ads, so that the run end's videos can show.
    setAdStoreIdOverride(*engine, "4218613");
    loadFixture("screens/run.json");
    social().takeReports();
  }
  Social& social() { return engine->system<ServicesSystem>().social(); }
  LocalAds& ads() { return engine->system<ServicesSystem>().localAds(); }

  void kill() { player().EnterNewState(kDead); }
  // Physics steps until the Dead state's wait is over (its last step included).
  void waitOutDeath() {
    const int steps = int(PlayerDead_State::kDelay / engine->time().fixedStep() + 0.5f);
    for (int i = 0; i < steps + 1; ++i) step();
  }
  // "kind id value" of every report since the last call.
  std::vector<std::string> reportLines() {
    std::vector<std::string> out;
    for (const ServiceReport& r : social().takeReports())
      out.push_back(std::string(reportKindName(r.kind)) + " " + r.id + " " + r.value.dump());
    return out;
  }
};

}  // namespace bf::test

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An engine with the services system, and short-hands for its local clients.
#include "EngineFixture.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ServicesSystem.h"

namespace bf::test {

class ServicesFixture : public EngineFixture {
 protected:
  ServicesSystem& services() { return engine->system<ServicesSystem>(); }
  LocalGameServices& games() { return services().localGameServices(); }
  LocalAds& ads() { return services().localAds(); }
  Social& social() { return services().social(); }

  // Starts the engine again on the same data folder, as the next run of the game would.
  void restart() {
    engine.reset();
    EngineConfig cfg;
    cfg.dataDir = dataDir.str();
    engine = std::make_unique<Engine>(cfg);
  }
  bool loggedAt(LogLevel level, const std::string& text) const {
    for (const auto& l : engine->log().captured())
      if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace bf::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/ServicesSystem.h"

#include "platform/services/LocalAds.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/OnlineGameServices.h"

namespace bf {

namespace {

// A missing or faulty settings file is logged and replaced by default settings, so the engine
// still starts.
AdsSettings readAdsSettings(Engine& engine) {
  auto settings = loadAdsSettings(engine.assets().pathOf("services/ads.json"));
  if (settings) return std::move(settings.value());
  engine.log().error("[ads] " + settings.error() + "; no ads will load");
  return {};
}

}  // namespace

ServicesSystem::ServicesSystem(Engine& engine)
    : engine_(engine),
      social_(engine.log()),
      games_(std::make_shared<LocalGameServices>(engine, social_)),
      ads_(std::make_unique<LocalAds>(engine, readAdsSettings(engine))) {}

ServicesSystem::~ServicesSystem() {
  // Clears the active client before the members it may refer to are destroyed.
  social_.setActive(nullptr);
}

std::shared_ptr<GameServicesClient> ServicesSystem::gameServicesClient() {
  if (online_) return online_;
  return games_;
}

void ServicesSystem::useServer(const std::string& url, const std::string& playerName, bool window) {
  if (engine_.app().offline()) {
    engine_.log().info("[online] the game runs offline: the server " + url + " is not used");
    return;
  }
  online_ =
      std::make_shared<OnlineGameServices>(engine_, social_, *games_, url, playerName, makeHttpClient());
  online_->playInWindow(window);
}

AdsClient& ServicesSystem::adsClient() {
  return *ads_;
}

std::string ServicesSystem::adStoreId() const {
  return storeIdOverride_.empty() ? engine_.app().options().adStoreId : storeIdOverride_;
}

void ServicesSystem::frameStart() {
  ads_->tick(engine_.time().frameDelta());
  games_->deliver();
  if (online_) online_->frameStart(engine_.time().frameDelta());
}

void setAdStoreIdOverride(Engine& engine, std::string storeId) {
  engine.system<ServicesSystem>().setAdStoreIdOverride(std::move(storeId));
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/ServiceStatics.h"

#include "platform/app/Scenario.h"
#include "platform/core/GameStatics.h"
#include "platform/core/FieldCodec.h"
#include "services/AdManager.h"
#include "services/GameServicesAuthenticator.h"

namespace bf {

void resetServiceStatics() {
  GameServicesAuthenticator::platform.reset();
  AdManager::instance.reset();
}
BF_STATIC_RESET(&resetServiceStatics)

namespace {
StaticRestore copyServiceStatics() {
  return [platform = GameServicesAuthenticator::platform, ads = AdManager::instance] {
    GameServicesAuthenticator::platform = platform;
    AdManager::instance = ads;
  };
}
}  // namespace
BF_STATIC_COPY(&copyServiceStatics)

namespace {

const bool kAuthenticatorStatic [[maybe_unused]] = registerScenarioStatic("GameServicesAuthenticator", [] {
  return json{{"platform", !GameServicesAuthenticator::platform.expired()}};
});

const bool kAdManagerStatic [[maybe_unused]] = registerScenarioStatic("AdManager", [] {
  return json{{"instance", FieldCodec<Ref<AdManager>>::save(AdManager::instance)}};
});

}  // namespace

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
// The services' game statics as the scenario driver reads them: "static:GameServicesAuthenticator"
// ({"platform": true once set up}) and "static:AdManager" ({"instance": path}).
#include "platform/app/Scenario.h"
#include "platform/core/FieldCodec.h"
#include "services/AdManager.h"
#include "services/GameServicesAuthenticator.h"

namespace bf {

namespace {

const bool kAuthenticatorStatic [[maybe_unused]] =
    registerScenarioStatic("GameServicesAuthenticator", [](Engine& e) {
      return json{{"platform", !GameServicesAuthenticator::platform(e).expired()}};
    });

const bool kAdManagerStatic [[maybe_unused]] = registerScenarioStatic("AdManager", [](Engine& e) {
  return json{{"instance", FieldCodec<Ref<AdManager>>::save(AdManager::instance(e))}};
});

}  // namespace

}  // namespace bf

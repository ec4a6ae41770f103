// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/LocalStore.h"

#include "platform/services/LocalGameServices.h"
#include "platform/services/ServicesSystem.h"

namespace bf {

ServiceStore* localServiceStore(Engine& engine) {
  LocalGameServices& client = engine.system<ServicesSystem>().localGameServices();
  if (!client.initialized()) client.initialize(GameServicesConfig{});
  return client.store();
}

}  // namespace bf

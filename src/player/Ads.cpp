// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/Ads.h"

#include "services/AdManager.h"

namespace bf {

void showBanner(Engine& engine) {
  if (AdManager* ads = AdManager::instance(engine).get()) ads->ShowBanner();
}

void hideBanner(Engine& engine) {
  if (AdManager* ads = AdManager::instance(engine).get()) ads->HideBanner();
}

}  // namespace bf

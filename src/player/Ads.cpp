// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/Ads.h"

#include "services/AdManager.h"

namespace bf {

void showBanner() {
  if (AdManager* ads = AdManager::instance.get()) ads->ShowBanner();
}

void hideBanner() {
  if (AdManager* ads = AdManager::instance.get()) ads->HideBanner();
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/AdScreen.h"

#include "platform/core/Engine.h"
#include "platform/services/LocalAds.h"
#include "platform/services/ServicesSystem.h"

namespace bf {

void AdScreen::Skip() {
  engine().system<ServicesSystem>().localAds().skip();
}

void AdScreen::describe(Describe<AdScreen>& d) {
  d.op("Skip", &AdScreen::Skip);
}

BF_COMPONENT(AdScreen)

}  // namespace bf

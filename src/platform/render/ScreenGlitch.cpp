// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/ScreenGlitch.h"

#include "platform/render/ScreenEffects.h"

namespace bf {

void ScreenGlitch::Play() {
  engine().system<ScreenEffects>().glitch(duration, strength);
}

void ScreenGlitch::describe(Describe<ScreenGlitch>& d) {
  d.field("duration", &ScreenGlitch::duration).field("strength", &ScreenGlitch::strength);
  d.op("Play", &ScreenGlitch::Play);
}

BF_COMPONENT(ScreenGlitch)

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/FloatingTexts.h"

#include <algorithm>

namespace bf {

void FloatingTexts::add(std::u16string text, Vec3 at, Color color) {
  if (live_.size() >= kMax) live_.erase(live_.begin());
  live_.push_back({std::move(text), at, color, 0});
}

void FloatingTexts::step(float realDelta) {
  if (realDelta <= 0) return;
  for (FloatingText& t : live_) t.age += realDelta;
  std::erase_if(live_, [](const FloatingText& t) { return t.age >= kLifetime; });
}

}  // namespace bf

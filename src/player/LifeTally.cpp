// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/LifeTally.h"

namespace bf {

void LifeTally::noteHeight(float y) {
  if (lastY_ && y < *lastY_) distance += double(*lastY_ - y);
  lastY_ = y;
}

void LifeTally::restart(int broken) {
  Lives lives{before.distance + distance, before.seconds + seconds, before.checkpoints + checkpoints};
  *this = LifeTally{};
  brokenBefore = broken;
  before = lives;
}

}  // namespace bf

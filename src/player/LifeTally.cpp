// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/LifeTally.h"

namespace bf {

void LifeTally::noteHeight(float y) {
  if (lastY_ && y < *lastY_) distance += double(*lastY_ - y);
  lastY_ = y;
}

void LifeTally::restart(int broken) {
  *this = LifeTally{};
  brokenBefore = broken;
}

}  // namespace bf

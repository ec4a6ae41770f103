// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/RestPacer.h"

namespace bf {

bool RestPacer::resting(double now, bool still) const {
  return still && now - lastInput_ >= kQuietSeconds;
}

}  // namespace bf

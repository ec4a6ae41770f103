// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FrameLimiter.h"

namespace bf {

void FrameLimiter::setRate(int framesPerSecond) {
  rate_ = framesPerSecond > 0 ? framesPerSecond : 0;
  period_ = rate_ > 0 ? 1.0 / rate_ : 0.0;
  scheduled_ = false;
}

double FrameLimiter::wait(double now) {
  if (period_ <= 0) return 0;
  if (!scheduled_) {
    scheduled_ = true;
    next_ = now + period_;
    return 0;
  }
  double w = next_ - now;
  // At 60 a second, a wait above 25 ms or lateness above 16.7 ms restarts the schedule from `now`.
  if (w < -period_ || w > 1.5 * period_) {
    next_ = now + period_;
    return 0;
  }
  next_ += period_;
  return w > 0 ? w : 0;
}

}  // namespace bf

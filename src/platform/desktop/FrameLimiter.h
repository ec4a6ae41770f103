// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our own frame-rate limiter: tells the loop how long to wait after a frame's work so that frames start at a
// steady rate. Pure: the caller gives the time (seconds on any steady clock) and does the waiting.
// A frame that runs late by more than one period starts the schedule afresh instead of rushing the frames
// after it to catch up.
namespace bf {

class FrameLimiter {
 public:
  explicit FrameLimiter(int framesPerSecond = 60) { setRate(framesPerSecond); }
  // Zero or less: no limit. A change starts the schedule afresh.
  void setRate(int framesPerSecond);
  int rate() const { return rate_; }
  // Called once per frame when its work is done, at time `now`: seconds to wait before the next frame.
  double wait(double now);

 private:
  int rate_ = 0;
  double period_ = 0;
  double next_ = 0;  // when the frame being finished should end
  bool scheduled_ = false;
};

}  // namespace bf

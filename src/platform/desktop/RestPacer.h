// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decides when a screen is at rest: nothing moves by itself on it (no physics body awake, or the game paused)
// and the player has given no input for a while. A screen at rest is drawn at a reduced rate, which keeps a
// menu's small animations going for a fraction of the cost; the first input ends the rest at once. Pure: the
// caller gives the time (seconds on any steady clock).
namespace bf {

class RestPacer {
 public:
  // Quiet time before a still screen rests, and the rate it is drawn at while it does.
  static constexpr double kQuietSeconds = 1.0;
  static constexpr int kRestRate = 20;

  // The quiet time first runs from `start`, the loop's first frame.
  explicit RestPacer(double start) : lastInput_(start) {}
  // Any event from the window (keys, pointer, pads, focus, size) counts as input.
  void noteInput(double now) { lastInput_ = now; }
  // Whether the frame starting at `now` is drawn at the rest rate; `still` says that nothing moves by itself.
  bool resting(double now, bool still) const;

 private:
  double lastInput_;
};

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test-only pilot for whole-course runs: it steers the player with the player's own keys (A and D held or
// released, as a person would), deciding before each frame from what the last one left. It looks down the
// shaft with rays from a row of places across it, picks the reachable one with the longest clear fall (the
// nearest such when several are as good) and heads there. It never launches, glitches or pauses: the caller
// does what it needs of those through the same keys.
#include "platform/core/Ref.h"

namespace bf {

class Engine;
class Object;

class Autopilot {
 public:
  Autopilot(Engine& engine, Object& player) : engine_(engine), player_(&player) {}

  // Starts the frame's input (Input::beginFrame) and sets A and D for it. Does nothing once the player is
  // gone.
  void beforeFrame();
  float target() const { return target_; }  // the x it heads for

 private:
  Engine& engine_;
  Ref<Object> player_;
  float target_ = 0;
};

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Action edges for the states, which read the controls in physics steps. Every edge (a key that went down or
// up) reaches exactly one physics step: the first step of the frame it happened in, or, when that frame runs
// no step (frames shorter than the step, as at 60 frames a second with 50 steps), the first step of a later
// frame. The other steps of a frame see no edge, so that a frame running several steps (slow motion makes
// the step small while the time scale eases back, and a slow frame owes many) does not act on one press once
// per step: a pause that resumes itself, a sound played twice.
#include <array>
#include <cstdint>

#include "platform/core/Input.h"

namespace bf {

class KeyLatch {
 public:
  // The edges of the step running now; none outside a step.
  bool down(ActionId a) const { return valid(a) && step_[size_t(a)].down; }
  bool up(ActionId a) const { return valid(a) && step_[size_t(a)].up; }
  bool held(const Input& in, ActionId a) const { return in.held(a); }

  // Around the states' work in every physics step.
  void beginStep(const Input& in, uint64_t frame);
  void endStep() { step_ = {}; }
  // Every frame, after its physics steps.
  void endOfFrame(const Input& in, uint64_t frame);

 private:
  struct Edges {
    bool down = false, up = false;
  };
  static bool valid(ActionId a) { return a >= 0 && a < kMaxActions; }
  std::array<Edges, kMaxActions> kept_{};  // from frames that ran no step, not yet shown to one
  std::array<Edges, kMaxActions> step_{};
  uint64_t lastStepFrame_ = UINT64_MAX;
};

}  // namespace bf

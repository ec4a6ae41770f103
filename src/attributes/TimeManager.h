// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's slow motion. slowmoAction drops the time scale to a chosen value and shortens the physics step
// to match (about 50 steps per real second whatever the scale); every frame the scale then climbs back
// towards 1 at 1 / slowdownLength per second of real time, and the normal step returns once the scale is 1
// again.
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class TimeManager : public Component {
 public:
  static constexpr float kStepAtFullSpeed = 0.02f;  // seconds of physics step per unit of time scale

  float slowdownLength = 1;  // real seconds a full recovery from 0 to 1 takes; 0 or less recovers at once

  // Time scale = `Slowmo`; physics step = Slowmo × 0.02 s. A value of 0 or less stops time without touching
  // the step (a step of 0 would never advance), and the recovery starts from there.
  void slowmoAction(float Slowmo);

  // The engine's time scale and fixed step, as fields "timeScale" and "fixedDeltaTime" for the scenario
  // driver and the inspector.
  float timeScale() const;
  void setTimeScale(float scale);
  float fixedDeltaTime() const;
  void setFixedDeltaTime(float seconds);

  void onCreate() override;
  void onFrame() override;
  static void describe(Describe<TimeManager>& d);

 private:
  float normalFDT = Clock::kDefaultFixedStep;  // the engine's step on creation
};

}  // namespace bf

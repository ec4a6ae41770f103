// SPDX-License-Identifier: GPL-3.0-or-later
#include "attributes/TimeManager.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace bf {

void TimeManager::onCreate() {
  normalFDT = engine().time().fixedStep();
}

void TimeManager::slowmoAction(float Slowmo) {
  Clock& clock = engine().time();
  clock.setTimeScale(std::max(Slowmo, 0.0f));
  if (clock.timeScale() > 0) clock.setFixedStep(clock.timeScale() * kStepAtFullSpeed);
}

void TimeManager::onFrame() {
  Clock& clock = engine().time();
  float scale = clock.timeScale();
  float rise = slowdownLength > 0 ? clock.frameDelta() / slowdownLength : 1;
  scale = std::clamp(scale + rise, 0.0f, 1.0f);
  clock.setTimeScale(scale);
  if (scale == 1) clock.setFixedStep(normalFDT);
}

float TimeManager::timeScale() const {
  return engine().time().timeScale();
}
void TimeManager::setTimeScale(float scale) {
  engine().time().setTimeScale(scale);
}
float TimeManager::fixedDeltaTime() const {
  return engine().time().fixedStep();
}
void TimeManager::setFixedDeltaTime(float seconds) {
  engine().time().setFixedStep(seconds);
}

void TimeManager::describe(Describe<TimeManager>& d) {
  d.field("slowdownLength", &TimeManager::slowdownLength).field("normalFDT", &TimeManager::normalFDT);
  d.property("timeScale", &TimeManager::timeScale, &TimeManager::setTimeScale)
      .property("fixedDeltaTime", &TimeManager::fixedDeltaTime, &TimeManager::setFixedDeltaTime);
  d.op("slowmoAction", &TimeManager::slowmoAction);
}

BF_COMPONENT(TimeManager)

}  // namespace bf

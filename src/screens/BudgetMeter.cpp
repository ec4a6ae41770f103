// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/BudgetMeter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/ScreenEffects.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf {

namespace {

constexpr float kBlinkSeconds = 0.12f;  // each half of a blink
constexpr Color kFlash{1, 1, 1, 1};

}  // namespace

void BudgetMeter::onFirstActivation() {
  if (colorsKept_) return;
  colorsKept_ = true;
  scale_ = object().localScale();
  if (Icon) iconColor_ = Icon->color;
  if (Count) countColor_ = Count->color;
}

void BudgetMeter::Show(int count) {
  onFirstActivation();  // the HUD may show the first counts before this meter's first frame
  if (Count) Count->SetInt(std::max(count, 0));
  if (Shown >= 0 && count < Shown) {
    pulseLeft_ = PulseSeconds;
    if (count <= 0 && Shown > 0) {
      Warning = true;
      warnLeft_ = WarnSeconds;
    }
  }
  if (count > 0) {
    Warning = false;
    warnLeft_ = 0;
  }
  Shown = count;
  onFrame();
}

void BudgetMeter::onFrame() {
  const float dt = engine().time().frameDelta();
  const bool calm = engine().system<ScreenEffects>().reducedFlashing();
  const float pulse = PulseSeconds > 0 ? std::clamp(pulseLeft_ / PulseSeconds, 0.0f, 1.0f) : 0.0f;
  // Eased out: the swell is at its largest as the count drops.
  const float swell = 1.0f + PulseScale * pulse * pulse;
  if (swell != swell_) object().setLocalScale(scale_ * (swell_ = swell));
  bool blinkOff = false;
  if (warnLeft_ > 0 && !calm) blinkOff = int(std::floor((WarnSeconds - warnLeft_) / kBlinkSeconds)) % 2 == 1;
  paint(!calm && pulse > 0.5f && !Warning, Warning && !blinkOff);
  if (Alarm) Alarm->setActive(Warning && !blinkOff);
  pulseLeft_ = std::max(0.0f, pulseLeft_ - dt);
  warnLeft_ = std::max(0.0f, warnLeft_ - dt);
}

void BudgetMeter::paint(bool flash, bool warn) {
  auto colour = [&](Color normal) { return flash ? kFlash : warn ? WarningColor : normal; };
  if (Icon) Icon->color = colour(iconColor_);
  if (Count) Count->color = colour(countColor_);
}

void BudgetMeter::describe(Describe<BudgetMeter>& d) {
  d.field("Icon", &BudgetMeter::Icon)
      .field("Count", &BudgetMeter::Count)
      .field("Alarm", &BudgetMeter::Alarm)
      .field("WarningColor", &BudgetMeter::WarningColor)
      .field("PulseSeconds", &BudgetMeter::PulseSeconds)
      .field("PulseScale", &BudgetMeter::PulseScale)
      .field("WarnSeconds", &BudgetMeter::WarnSeconds)
      .field("Shown", &BudgetMeter::Shown)
      .field("Warning", &BudgetMeter::Warning);
  d.op("Show", &BudgetMeter::Show);
}

BF_COMPONENT(BudgetMeter)

}  // namespace bf

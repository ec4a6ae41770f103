// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One budget of the heads-up display (bounces, breaks, glitches, lives), shown as a number beside its icon or
// as a row of images, that answers each change: when the count goes down the meter swells for PulseSeconds
// and its icon and number flash white; when the last one goes it turns to WarningColor, blinks for
// WarnSeconds, and stays in that colour with its Alarm shown until the count is above 0 again. With reduced
// flashing there is no flash and no blink: the swell, the steady colour and the alarm say it all.
//
// Passive like the rest of the display: the HUD passes every count on through Show. Times are real time, so
// the slow motion of a last break does not hold the pulse.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Image;
class Text;

class BudgetMeter : public Component {
 public:
  Ref<Image> Icon;    // tinted with the number (optional)
  Ref<Text> Count;    // shows the count (optional)
  Ref<Object> Alarm;  // shown while the budget is spent (optional)
  Color WarningColor{1.0f, 0.22f, 0.3f, 1.0f};
  float PulseSeconds = 0.35f;
  float PulseScale = 0.35f;  // how much larger at the start of a pulse
  float WarnSeconds = 1.2f;
  // Read only: the count shown (-1 before the first), and whether its last one went and none came back.
  int Shown = -1;
  bool Warning = false;

  void Show(int count);

  void onFirstActivation() override;
  void onFrame() override;
  static void describe(Describe<BudgetMeter>& d);

 private:
  void paint(bool flash, bool warn);
  Color iconColor_{1}, countColor_{1};
  Vec3 scale_{1};
  float swell_ = 1;
  bool colorsKept_ = false;
  float pulseLeft_ = 0, warnLeft_ = 0;
};

}  // namespace bf

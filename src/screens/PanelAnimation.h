// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one step every menu panel's On and Off operations share: the field is moved to the first animator on
// the object that carries its current one, and the panel's bool parameter is set. The panel's own controller
// (scene content) brings it in or takes it away with its glitch.
#include "platform/core/Ref.h"

namespace bf {

class Animator;

// Re-resolves `field` to the first animator on its object.
void toFirstAnimator(Ref<Animator>& field);
// Re-resolves `field`, then sets `parameter` to `on` on it.
void switchPanel(Ref<Animator>& field, const char* parameter, bool on);

}  // namespace bf

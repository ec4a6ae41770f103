// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/TouchControls.h"

#include "platform/core/Engine.h"
#include "platform/ui/AnchoredRect.h"

namespace bf {

namespace {

TouchControlsMode mode(Engine& engine) {
  return engine.app().options().touchControls;
}

void enableWidgets(Object& o, bool on) {
  for (auto& c : o.components())
    if (!dynamic_cast<AnchoredRect*>(c.get())) c->setEnabled(on);
  for (Object* child : o.children()) enableWidgets(*child, on);
}

}  // namespace

void TouchControls::onFirstActivation() {
  show(mode(engine()) == TouchControlsMode::On);
}

void TouchControls::onFrame() {
  if (mode(engine()) != TouchControlsMode::Auto) return;
  const Input& in = engine().input();
  if (in.touches() > 0)
    show(true);
  else if (in.snapshot().keysDown != 0 || in.pointerWentDown())  // a gamepad drives the keys
    show(false);
}

void TouchControls::show(bool on) {
  Shown = on;
  for (auto& control : Controls)
    if (control) enableWidgets(*control, on);
}

void TouchControls::describe(Describe<TouchControls>& d) {
  d.field("Controls", &TouchControls::Controls).field("Shown", &TouchControls::Shown);
}

BF_COMPONENT(TouchControls)

}  // namespace bf

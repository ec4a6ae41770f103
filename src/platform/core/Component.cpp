// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace bf {

Engine& Component::engine() const {
  return object_->engine();
}

const std::string& Component::typeName() const {
  return type_->name;
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before registration storing the flag is enough, because the engine reads it when it takes the
  // component in.
  if (live_) engine().componentEnabledChanged(*this);
}

void Component::setFrameIdle(bool idle) {
  if (frameIdle_ == idle) return;
  frameIdle_ = idle;
  if (live_) engine().frameIdleChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInTree();
}

void Component::startSequence(Sequence s) {
  engine().startSequence(*this, std::move(s));
}

void Component::stopSequences() {
  engine().stopSequences(*this);
}

}  // namespace bf

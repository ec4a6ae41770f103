// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/RunEvents.h"

#include <vector>

namespace bf {

namespace {
std::vector<RunEvents::Listener>& listeners() {
  static std::vector<RunEvents::Listener> l;
  return l;
}
}  // namespace

RunEvents::RunEvents(Engine& engine) {
  for (Listener l : listeners()) l(engine, *this);
}

bool RunEvents::registerListener(Listener listener) {
  listeners().push_back(listener);
  return true;
}

}  // namespace bf

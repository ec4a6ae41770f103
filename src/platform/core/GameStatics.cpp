// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/GameStatics.h"

namespace bf {

namespace {
std::vector<void (*)()>& resets() {
  // Local to the function so that the list exists before registrations made during static
  // initialization reach it.
  static std::vector<void (*)()> r;
  return r;
}
std::vector<StaticRestore (*)()>& copies() {
  static std::vector<StaticRestore (*)()> c;
  return c;
}
}  // namespace

bool registerStaticReset(void (*reset)()) {
  resets().push_back(reset);
  return true;
}

void resetGameStatics() {
  for (auto* r : resets()) r();
}

bool registerStaticCopy(StaticRestore (*copy)()) {
  copies().push_back(copy);
  return true;
}

GameStaticsCopy GameStaticsCopy::take() {
  GameStaticsCopy c;
  for (auto* copy : copies()) c.restores_.push_back(copy());
  return c;
}

void GameStaticsCopy::restore() const {
  for (const StaticRestore& r : restores_) r();
}

}  // namespace bf

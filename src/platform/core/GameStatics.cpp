#include "platform/core/GameStatics.h"

#include <vector>

namespace bf {

namespace {
std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> r;
  return r;
}
}  // namespace

bool registerStaticReset(void (*reset)()) {
  resets().push_back(reset);
  return true;
}

void resetGameStatics() {
  for (auto* r : resets()) r();
}

}  // namespace bf

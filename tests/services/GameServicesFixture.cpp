// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameServicesFixture.h"

#include "platform/core/Engine.h"

namespace bf::test {

std::vector<std::string>& HideRecorder::hidden() {
  static std::vector<std::string> names;
  return names;
}

void HideRecorder::onDisabled() {
  // Removal disables too; only an object set inactive counts as hidden.
  if (object().active()) return;
  hidden().push_back(object().name() + (engine().log().contains("Failed to Login") ? " after" : ""));
}

BF_COMPONENT(HideRecorder)

}  // namespace bf::test

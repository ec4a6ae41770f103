// SPDX-License-Identifier: GPL-3.0-or-later
// A window module from another build of the game: its interface version is not the program's, and its run
// must never be called.
#include <cstdlib>

#include "platform/desktop/ModuleInterface.h"

namespace {

int run(const bf::DesktopHost&, bf::Engine&, const bf::DesktopOptions&) {
  std::abort();
}

constexpr bf::DesktopModule kModule{bf::kDesktopInterfaceVersion + 1, run};

}  // namespace

extern "C" __attribute__((visibility("default"))) const bf::DesktopModule* bitfallDesktopModule() {
  return &kModule;
}

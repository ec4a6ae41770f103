// SPDX-License-Identifier: GPL-3.0-or-later
// The window module's one entry, which the program looks up once it has loaded bitfall-desktop.so to open a
// window.
#include "platform/desktop/Desktop.h"
#include "platform/desktop/ModuleInterface.h"

namespace {

constexpr bf::DesktopModule kModule{bf::kDesktopInterfaceVersion, bf::runDesktop};

}  // namespace

// The module is built with hidden symbols (the top CMakeLists.txt): this is the one it shows.
extern "C" __attribute__((visibility("default"))) const bf::DesktopModule* bitfallDesktopModule() {
  return &kModule;
}

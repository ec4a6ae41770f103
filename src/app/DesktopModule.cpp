// SPDX-License-Identifier: GPL-3.0-or-later
// The window module's one entry, which the program looks up once it has loaded bitfall-desktop.so to open a window.
#include "platform/desktop/Desktop.h"

extern "C" int bitfallRunDesktop(bf::Engine& engine, const bf::DesktopOptions& options) {
  return bf::runDesktop(engine, options);
}

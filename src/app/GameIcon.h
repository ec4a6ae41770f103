// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's icon, drawn by code at any size: a glowing cyan shape falling down a dark shaft under its trail,
// split by a magenta glitch. The window shows it, and the build writes it as PNGs at the desktop's icon sizes.
#include "platform/desktop/Png.h"

namespace bf {

RgbaImage drawGameIcon(int size);

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's icon, drawn by code at any size: a glowing cyan shape falling down a dark shaft under its trail,
// split by a magenta glitch. The window shows it; the desktop's icon sizes are committed as PNGs drawn by it.
#include "platform/desktop/Png.h"

namespace bf {

RgbaImage drawGameIcon(int size);

}  // namespace bf

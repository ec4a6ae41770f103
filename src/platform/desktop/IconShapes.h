// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An icon of the game's icon set (IconSet.h) as a distance function, and its rasterisation into coverage
// bitmaps at the size it is shown. Icons are drawn once per size into the widget atlas instead of being
// worked out for every pixel of every frame.
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/ui/IconSet.h"

namespace bf {

// Signed distance from `p` to the icon's outline, in units of half the icon's side (the icon spans -1..1 on
// both axes, y down); negative inside.
float iconDistance(const Icon& icon, Vec2 p);

// Coverage (0 to 255, edges antialiased over one pixel) of the icon drawn `pixels` wide, row after row
// `stride` bytes apart.
void rasterIcon(const Icon& icon, int pixels, uint8_t* out, int stride);

}  // namespace bf

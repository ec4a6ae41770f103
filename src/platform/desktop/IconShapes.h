// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The HUD's icons (arrows, pause, bounce, break, life, glitch, skull) as distance functions, and their
// rasterisation into coverage bitmaps at the size they are shown. They are drawn once per size into the
// widget atlas instead of being worked out for every pixel of every frame.
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/ui/Image.h"

namespace bf {

// True for the shapes drawn as icons (always square, centred in their rectangle).
bool isIcon(ImageShape shape);

// Signed distance from `p` to the icon's outline, in units of half the icon's side (the icon spans -1..1 on
// both axes, y down); negative inside. Shapes that are not icons are the full square.
float iconDistance(ImageShape shape, Vec2 p);

// Coverage (0 to 255, edges antialiased over one pixel) of the icon drawn `pixels` wide, row after row
// `stride` bytes apart.
void rasterIcon(ImageShape shape, int pixels, uint8_t* out, int stride);

}  // namespace bf

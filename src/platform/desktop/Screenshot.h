// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading back what was drawn: the window's back buffer, before the swap, as an image with rows from the top.
#include "platform/desktop/Png.h"

namespace bf {

// `width` x `height` pixels from the bottom-left corner of the back buffer of the current context. Alpha is
// set opaque: the window's own alpha means nothing on screen.
RgbaImage readBackBuffer(int width, int height);

}  // namespace bf

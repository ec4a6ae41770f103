// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The banner ad around a pause, through the engine's single ad manager; nothing happens when there is none.
namespace bf {

class Engine;

void showBanner(Engine& engine);
void hideBanner(Engine& engine);

}  // namespace bf

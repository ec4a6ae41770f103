// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyboard steering shared by the Falling and Flying states: A and D, read once per physics step.
namespace bf {

class Player;

// Held A: index 0; A released: 1; held D: 2; D released: 3 (each when it applies, in that order).
void steerFromKeys(Player& player);

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Player on the scene object tagged "Player", or nullptr (with a warning line) when there is none.
namespace bf {

class Engine;
class Player;

Player* findTaggedPlayer(Engine& engine);

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A key as the player reads it on screen: the desktop backend's key name ("Space", "A", "Left") in capitals,
// the named keys in the player's language; and the keys of an action as they are bound now.
#include <string>
#include <string_view>
#include <vector>

namespace bf {

class Engine;

std::string keyLabel(std::string_view keyName);
// The keys `action` is bound to now: the player's own (the options), else the actions' defaults.
const std::vector<std::string>& boundKeys(Engine& engine, std::string_view action);
// The label of the first of them (the one the options panel rebinds), or "" for an action without a key.
std::string firstKeyLabel(Engine& engine, std::string_view action);

}  // namespace bf

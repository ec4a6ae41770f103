// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A key as the player reads it on screen: the desktop backend's key name ("Space", "A", "Left") in capitals,
// the named keys in the player's language.
#include <string>
#include <string_view>

namespace bf {

std::string keyLabel(std::string_view keyName);

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three classes a save file of the game can hold, as the reader is given them.
#include <span>

#include "progression/SaveFormat.h"

namespace bf {

std::span<const SaveClass* const> gameSaveClasses();

}  // namespace bf

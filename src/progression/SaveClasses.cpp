// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/SaveClasses.h"

#include "progression/ChoiceData.h"
#include "progression/ProgressionData.h"
#include "progression/SettingsData.h"

namespace bf {

std::span<const SaveClass* const> gameSaveClasses() {
  static const SaveClass* const classes[] = {&saveClassOf<ProgressionData>(), &saveClassOf<ChoiceData>(),
                                             &saveClassOf<SettingsData>()};
  return classes;
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the sound-recipe reader: whatever the bytes, reading gives a recipe or an error and never throws,
// crashes or runs out of stack; and an accepted recipe asks for no more than the longest clip a recipe may
// make, so that the synthesizer's work stays bounded.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/audio/Recipe.h"
#include "platform/core/JsonFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto j = bf::parseJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!j) return 0;
  auto recipe = bf::synth::parseRecipe(j.value());
  if (!recipe) return 0;
  if (recipe->seconds > bf::synth::kMaxSeconds || recipe->layers.empty()) std::abort();
  for (const auto& layer : recipe->layers)
    for (const auto& note : layer.notes)
      if (!(note.start >= 0 && note.gate >= 0)) std::abort();
  return 0;
}

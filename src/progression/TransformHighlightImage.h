// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two markers of the highlight panel: one on the button of the chosen shape material, one on the button
// of the chosen highlight material. The markers follow the character choice store, so a material button picks
// the material first (CharacterSelection) and moves its marker second. When the panel first opens the markers
// go to the stored choice.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class CharacterSelection;
class ChoiceSave;

class TransformHighlightImage : public Component {
 public:
  Ref<Object> HImage;                    // marker of the chosen highlight material
  Ref<Object> MImage;                    // marker of the chosen shape material
  std::vector<Ref<Object>> HTransforms;  // where HImage goes, by highlight material index
  std::vector<Ref<Object>> MTransforms;  // where MImage goes, by shape material index
  int32_t HIndex = 0;                    // last applied
  int32_t MIndex = 0;

  void MoveHImage();
  void MoveMImage();

  void onCreate() override;
  void onFirstActivation() override;
  static void describe(Describe<TransformHighlightImage>& d);

 private:
  void moveTo(const Ref<Object>& marker, const std::vector<Ref<Object>>& places, int index, const char* list);
  Ref<CharacterSelection> characterSelection;  // a scene may name it; nothing uses it
  Ref<ChoiceSave> save;
};

}  // namespace bf

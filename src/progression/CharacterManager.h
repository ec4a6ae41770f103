// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Brings the stored character choice back when the menu starts: loads the character choice file (which also
// fills CharacterChoices) and makes the button of the stored shape the selected control. It must sit outside
// the character panel, which it opens and closes again for the selection.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class CharacterSelection;
class ChoiceSave;

class CharacterManager : public Component {
 public:
  Ref<Object> CharacterPanel;
  std::vector<Ref<CharacterSelection>> Characters;  // by shape type

  // Selects the button of the shape type CharacterChoices holds.
  void ShowPlayer();

  void onCreate() override;
  void onFirstActivation() override;
  static void describe(Describe<CharacterManager>& d);

 private:
  Ref<ChoiceSave> save;
};

}  // namespace bf

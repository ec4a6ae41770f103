// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/CharacterManager.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "progression/CharacterChoices.h"
#include "progression/CharacterSelection.h"
#include "progression/ChoiceSave.h"

namespace bf {

void CharacterManager::onCreate() {
  save = engine().findFirst<ChoiceSave>(true);
}

void CharacterManager::onFirstActivation() {
  if (save) save->LoadGame();
  // Nothing chosen yet (a fresh install): the card the panel shows as chosen is the one a run plays, not the
  // starter values behind it. Nothing is saved until the player picks.
  const CharacterChoices& chosen = CharacterChoices::of(engine());
  const int type = chosen.ShapeType;
  if (!chosen.FirstTime && type >= 0 && size_t(type) < Characters.size() && Characters[size_t(type)])
    Characters[size_t(type)]->SetChoices(type);
  // The panel is opened only for the selection, and closed again whatever the scene had.
  if (CharacterPanel) CharacterPanel->setActive(true);
  ShowPlayer();
  if (CharacterPanel) CharacterPanel->setActive(false);
}

void CharacterManager::ShowPlayer() {
  const int type = CharacterChoices::of(engine()).ShapeType;
  if (type < 0 || size_t(type) >= Characters.size() || !Characters[size_t(type)]) {
    engine().log().error("[characters] " + object().path() + " has no character button for shape type " +
                         std::to_string(type));
    return;
  }
  if (Button* button = Characters[size_t(type)]->object().getComponent<Button>()) button->Select();
}

void CharacterManager::describe(Describe<CharacterManager>& d) {
  using T = CharacterManager;
  d.field("save", &T::save).field("CharacterPanel", &T::CharacterPanel).field("Characters", &T::Characters);
  d.op("ShowPlayer", &T::ShowPlayer);
}

BF_COMPONENT(CharacterManager)

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/PlayUIManager.h"

#include "attributes/PointsSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "player/Player.h"
#include "progression/ProgressionSave.h"
#include "screens/DeathMenu.h"

namespace bf {

// The lookup finds active objects only, so it has to come before onFirstActivation hides the
// canvas.
void PlayUIManager::onCreate() {
  DeathCanvas = engine().findByName("DeathCanvas");
  if (!DeathCanvas)
    engine().log().warning("[screens] \"" + object().path() +
                           "\" found no active object \"DeathCanvas\": the run-end screens will not show");
}

void PlayUIManager::onFirstActivation() {
  if (DeathCanvas) DeathCanvas->setActive(false);
}

DeathMenu* PlayUIManager::menu() const {
  return DeathCanvas ? DeathCanvas->getComponent<DeathMenu>() : nullptr;
}

void PlayUIManager::DeathAnim() {
  if (!DeathCanvas) return;
  DeathCanvas->setActive(true);
  DeathMenu* m = menu();
  if (!m || !m->DFPanel) return;
  m->DFPanel->setActive(true);
  if (auto* anim = m->DFPanel->getComponent<Animator>()) anim->FireTrigger("Start");
}

void PlayUIManager::Death() {
  DeathMenu* m = menu();
  if (!m) return;
  if (m->Panel) m->Panel->setActive(true);
  if (m->DFPanel) m->DFPanel->setActive(false);
  Player* player = engine().findFirst<Player>();
  if (player && player->points && player->save) m->SetDeathMenu(*player->points, *player->save);
}

void PlayUIManager::describe(Describe<PlayUIManager>& d) {
  d.field("DeathCanvas", &PlayUIManager::DeathCanvas);
  d.op("DeathAnim", &PlayUIManager::DeathAnim).op("Death", &PlayUIManager::Death);
}

BF_COMPONENT(PlayUIManager)

}  // namespace bf

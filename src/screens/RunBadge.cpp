// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/RunBadge.h"

#include "platform/core/Engine.h"
#include "platform/core/InputReplay.h"
#include "platform/ui/Text.h"
#include "run/DailyRun.h"

namespace bf {

void RunBadge::onFirstActivation() {
  Text* label = object().getComponent<Text>();
  if (!label) {
    engine().log().warning("[screens] \"" + object().path() + "\" has no text for the run's badge");
    return;
  }
  const DailyRun* daily = engine().findSystem<DailyRun>();
  const InputReplay* replay = engine().findSystem<InputReplay>();
  std::string badge = daily && daily->active() ? "DAILY" : "";
  // The space is added only after a first word: both states give "DAILY REPLAY", a replay alone
  // "REPLAY".
  if (replay && replay->playing()) badge += badge.empty() ? "REPLAY" : " REPLAY";
  label->SetText(std::string_view(badge));
}

void RunBadge::describe(Describe<RunBadge>&) {}

BF_COMPONENT(RunBadge)

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/DebugMenu.h"

#include <climits>
#include <type_traits>

#include "attributes/PlayerStats.h"
#include "attributes/PointsSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "player/FindPlayer.h"
#include "player/Player.h"
#include "screens/HUD.h"

namespace bf {

namespace {

bool blank(char16_t c) {
  return c == u' ' || c == u'\t';
}

}  // namespace

// Accepts spaces or tabs around the number and one sign: " -42 " gives -42. Empty text, a sign
// alone, "1.5", "4 2" and "--5" give nothing.
std::optional<int> DebugMenu::parseWholeNumber(const std::u16string& text) {
  size_t i = 0, end = text.size();
  while (i < end && blank(text[i])) ++i;
  while (end > i && blank(text[end - 1])) --end;
  bool negative = false;
  if (i < end && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (i == end) return std::nullopt;
  long long n = 0;
  for (; i < end; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    n = n * 10 + (text[i] - u'0');
    // The limit is one above INT_MAX because the sign is applied later: 2147483648 is valid with a
    // minus and is refused below without one. Stopping here also keeps n from overflowing on long
    // input.
    if (n > 1LL + INT_MAX) return std::nullopt;
  }
  if (negative) n = -n;
  if (n < INT_MIN || n > INT_MAX) return std::nullopt;
  return int(n);
}

void DebugMenu::onCreate() {
  player = findTaggedPlayer(engine());
}

void DebugMenu::onFirstActivation() {
  // Filled before the panel hides itself, so the labels hold the stats when it is next shown.
  UpdateStats();
  object().setActive(false);
}

// The maximum moves along, 10 above the speed: 30 gives a maximum of 40.
void DebugMenu::setSpeed(int n) {
  player->stats->Speed = float(n);
  player->MaxSpeed = player->stats->Speed + 10;
}

// The HUD holds its own display of the count, so it is told as well.
void DebugMenu::setGlitches(int n) {
  player->stats->Glitches = n;
  if (player->hUD) player->hUD->SetGlitch(player->stats->Glitches);
}

void DebugMenu::SetStats() {
  if (!player || !player->stats || !ChangeStatValue || !StatType) return;
  const std::optional<int> typed = parseWholeNumber(ChangeStatValue->text);
  if (!typed) {
    engine().log().error("[debug] \"" + toUtf8(ChangeStatValue->text) + "\" is not a whole number");
    return;
  }
  const int n = *typed;
  PlayerStats& s = *player->stats;
  switch (StatType->value()) {
    case 0:
      s.Bounciness = n;
      break;
    case 1:
      s.Breakability = n;
      break;
    case 2:
      setSpeed(n);
      break;
    case 3:
      s.Control = float(n);
      break;
    case 4:
      setGlitches(n);
      break;
    case 5:
      s.ItemDraw = float(n);
      break;
    case 6:
      s.Lives = n;
      break;
    case 7:
      s.Bounciness = n;
      s.Breakability = n;
      setSpeed(n);
      s.Control = float(n);
      setGlitches(n);
      s.ItemDraw = float(n);
      s.Lives = n;
      break;
    case 8:
      s.Shields = n;
      break;
    case 9:
      player->points->Add(n);
      break;
    case 10:
      player->points->Lose(n);
      break;
    case 11:
      s.ScoreMult = float(n);
      break;
    default:
      engine().log().error("Type: " + StatType->object().name() + " (Dropdown) does not exist");
      break;
  }
  UpdateStats();
}

void DebugMenu::UpdateStats() {
  if (!player || !player->stats) return;
  const PlayerStats& s = *player->stats;
  // A label list that is too short or has gaps is allowed: those stats are just not shown. The
  // value's type picks the setter at compile time, so float stats go to SetFloat and whole ones to
  // SetInt.
  auto show = [&](size_t label, auto value) {
    if (label >= StatValues.size() || !StatValues[label]) return;
    if constexpr (std::is_same_v<decltype(value), float>)
      StatValues[label]->SetFloat(value);
    else
      StatValues[label]->SetInt(value);
  };
  show(0, s.Bounciness);
  show(1, s.Breakability);
  show(2, s.Speed);
  show(3, s.Control);
  show(4, s.Glitches);
  show(5, s.ItemDraw);
  show(6, s.Lives);
  show(7, s.Shields);
  show(8, s.ScoreMult);
}

void DebugMenu::Ghost() {
  GhostOn = !GhostOn;
  if (!player) return;
  // The collider is enabled exactly when ghost mode is off, so a second press restores collisions.
  if (Collider* c = player->object().getComponent<Collider>()) c->setEnabled(!GhostOn);
}

void DebugMenu::KillPlayer() {
  // Goes through the player's own state change instead of setting Lives, which stays as it is
  // here.
  if (player) player->EnterNewState(kDead);
}

void DebugMenu::GodMode() {}

void DebugMenu::describe(Describe<DebugMenu>& d) {
  d.field("StatType", &DebugMenu::StatType)
      .field("ChangeStatValue", &DebugMenu::ChangeStatValue)
      .field("StatValues", &DebugMenu::StatValues)
      .field("GhostOn", &DebugMenu::GhostOn);
  d.op("SetStats", &DebugMenu::SetStats)
      .op("UpdateStats", &DebugMenu::UpdateStats)
      .op("Ghost", &DebugMenu::Ghost)
      .op("KillPlayer", &DebugMenu::KillPlayer)
      .op("GodMode", &DebugMenu::GodMode);
}

BF_COMPONENT(DebugMenu)

}  // namespace bf

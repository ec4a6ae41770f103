// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-game debug panel of the play scene: the player's live attributes in nine labels, a typed whole
// number applied to the attribute chosen in a dropdown (or to the points bank), a ghost mode in which the
// player's collider is off so that it passes through everything, and a kill button. The panel hides itself on
// first activation; DebugPanelOpener shows it. Its operations are bound to the panel's controls.
//
// Dropdown indices (StatType): 0 Bounciness, 1 Breakability, 2 Speed (MaxSpeed follows as Speed + 10),
// 3 Control, 4 Glitches (the display's glitch button follows), 5 ItemDraw, 6 Lives, 7 all seven of these,
// 8 Shields, 9 points added to the bank, 10 points taken from it, 11 ScoreMult.
// Labels (StatValues): Bounciness, Breakability, Speed, Control, Glitches, ItemDraw, Lives, Shields,
// ScoreMult.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Dropdown;
class Player;
class Text;

class DebugMenu : public Component {
 public:
  Ref<Dropdown> StatType;
  Ref<Text> ChangeStatValue;          // the input field's text
  std::vector<Ref<Text>> StatValues;  // the nine value labels

  // Applies the typed number to the chosen attribute, then refreshes the labels. A text that is not a whole
  // number, or an index outside 0 to 11, logs an error line and changes nothing.
  void SetStats();
  void UpdateStats();
  // Ghost mode on or off: the first collider on the player's own object is disabled while it is on.
  void Ghost();
  void KillPlayer();
  // Kept for the panel's god-mode button; it does nothing.
  void GodMode();

  bool ghostOn() const { return GhostOn; }

  // Optional blanks, an optional sign, decimal digits, optional blanks, within 32 bits; nullopt otherwise.
  static std::optional<int> parseWholeNumber(const std::u16string& text);

  void onCreate() override;
  void onFirstActivation() override;
  static void describe(Describe<DebugMenu>& d);

 private:
  void setSpeed(int n);
  void setGlitches(int n);

  Ref<Player> player;
  bool GhostOn = false;
};

}  // namespace bf

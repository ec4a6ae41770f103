// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main menu scene: its glitching texts, the leaderboard and achievements entries, the options,
// character, highlight, sound, credits and shop panels (each On/Off pair sets the panel's bool parameter on
// its animator: PanelSwitch.h), the scene loads and quitting. Every operation is bound to a button or an
// animation event in the scene.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Animator;

class MainMenu : public Component {
 public:
  Ref<Animator> TextGlitchesanim;    // "StartGlitches"
  Ref<Animator> Leaderboardanim;     // "Leaderboards_Glitching"
  Ref<Animator> Achievementanim;     // "Acheivements_Glitching"
  Ref<Animator> Optionsanim;         // "Options_Glitching"
  Ref<Animator> CharacterPanelAnim;  // "CharacterText_Glitching"
  Ref<Animator> HighlightPanelAnim;  // "Highlight_Glitching"
  Ref<Animator> SFXPanelAnim;        // "SFX_Glitching"
  Ref<Animator> CreditsAnim;         // "Credits_Glitching"
  Ref<Animator> Shopanim;            // "Shop_Glitching"

  // The three texts and entries glitch on (StartGlitches) or off, in the order texts, achievements,
  // leaderboard; the fields are used as they are.
  void StartGlitches();
  void offGlitches();
  void OptionsOn();
  void OptionsOff();
  void CharacterOn();
  void CharacterOff();
  void HighlightOn();
  void HighlightOff();
  void SFXOn();
  void SFXOff();
  void CreditsOn();
  void CreditsOff();
  void ShopOn();
  void ShopOff();
  // Build index 1, in place of the current scene.
  void LoadMainMenu();
  void LoadGame(const std::string& PlayScene);
  void Quit();

  void onCreate() override;
  void onFirstActivation() override;
  static void describe(Describe<MainMenu>& d);

 private:
  void setGlitches(bool on);
};

}  // namespace bf

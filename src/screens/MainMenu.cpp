// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/MainMenu.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "screens/PanelAnimation.h"

namespace bf {

// Prepares only the three animators that setGlitches uses directly. This belongs in onCreate
// because onFirstActivation already writes to them through StartGlitches.
void MainMenu::onCreate() {
  toFirstAnimator(TextGlitchesanim);
  toFirstAnimator(Leaderboardanim);
  toFirstAnimator(Achievementanim);
}

void MainMenu::onFirstActivation() {
  StartGlitches();
}

void MainMenu::setGlitches(bool on) {
  TextGlitchesanim->SetBoolParameter("StartGlitches", on);
  Achievementanim->SetBoolParameter("Acheivements_Glitching", on);
  Leaderboardanim->SetBoolParameter("Leaderboards_Glitching", on);
}

void MainMenu::StartGlitches() {
  setGlitches(true);
}
void MainMenu::offGlitches() {
  setGlitches(false);
}
void MainMenu::OptionsOn() {
  switchPanel(Optionsanim, "Options_Glitching", true);
}
void MainMenu::OptionsOff() {
  switchPanel(Optionsanim, "Options_Glitching", false);
}
void MainMenu::CharacterOn() {
  switchPanel(CharacterPanelAnim, "CharacterText_Glitching", true);
}
void MainMenu::CharacterOff() {
  switchPanel(CharacterPanelAnim, "CharacterText_Glitching", false);
}
void MainMenu::HighlightOn() {
  switchPanel(HighlightPanelAnim, "Highlight_Glitching", true);
}
void MainMenu::HighlightOff() {
  switchPanel(HighlightPanelAnim, "Highlight_Glitching", false);
}
void MainMenu::SFXOn() {
  switchPanel(SFXPanelAnim, "SFX_Glitching", true);
}
void MainMenu::SFXOff() {
  switchPanel(SFXPanelAnim, "SFX_Glitching", false);
}
void MainMenu::CreditsOn() {
  switchPanel(CreditsAnim, "Credits_Glitching", true);
}
void MainMenu::CreditsOff() {
  switchPanel(CreditsAnim, "Credits_Glitching", false);
}
void MainMenu::ShopOn() {
  switchPanel(Shopanim, "Shop_Glitching", true);
}
void MainMenu::ShopOff() {
  switchPanel(Shopanim, "Shop_Glitching", false);
}

void MainMenu::LoadMainMenu() {
  engine().loadScene(1);
}
void MainMenu::LoadGame(const std::string& PlayScene) {
  engine().loadScene(PlayScene);
}
void MainMenu::Quit() {
  engine().app().quit();
}

void MainMenu::describe(Describe<MainMenu>& d) {
  d.field("TextGlitchesanim", &MainMenu::TextGlitchesanim)
      .field("Leaderboardanim", &MainMenu::Leaderboardanim)
      .field("Achievementanim", &MainMenu::Achievementanim)
      .field("Optionsanim", &MainMenu::Optionsanim)
      .field("CharacterPanelAnim", &MainMenu::CharacterPanelAnim)
      .field("HighlightPanelAnim", &MainMenu::HighlightPanelAnim)
      .field("SFXPanelAnim", &MainMenu::SFXPanelAnim)
      .field("CreditsAnim", &MainMenu::CreditsAnim)
      .field("Shopanim", &MainMenu::Shopanim);
  d.op("StartGlitches", &MainMenu::StartGlitches)
      .op("offGlitches", &MainMenu::offGlitches)
      .op("OptionsOn", &MainMenu::OptionsOn)
      .op("OptionsOff", &MainMenu::OptionsOff)
      .op("CharacterOn", &MainMenu::CharacterOn)
      .op("CharacterOff", &MainMenu::CharacterOff)
      .op("HighlightOn", &MainMenu::HighlightOn)
      .op("HighlightOff", &MainMenu::HighlightOff)
      .op("SFXOn", &MainMenu::SFXOn)
      .op("SFXOff", &MainMenu::SFXOff)
      .op("CreditsOn", &MainMenu::CreditsOn)
      .op("CreditsOff", &MainMenu::CreditsOff)
      .op("ShopOn", &MainMenu::ShopOn)
      .op("ShopOff", &MainMenu::ShopOff)
      .op("LoadMainMenu", &MainMenu::LoadMainMenu)
      .op("LoadGame", &MainMenu::LoadGame)
      .op("Quit", &MainMenu::Quit);
}

BF_COMPONENT(MainMenu)

}  // namespace bf

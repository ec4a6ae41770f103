// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/TitleScreen.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace bf {

// Whatever value AllowContinue was given, it starts false, so leaving needs SetTrue or a skip
// first; AllowSkip keeps its value.
void TitleScreen::onFirstActivation() {
  AllowContinue = false;
  audioSource = object().getComponent<AudioSource>();
}

bool TitleScreen::tapped() const {
  const Input& in = engine().input();
  return in.touches() > 0 || in.pointerWentDown() || in.down("ui.submit");
}

void TitleScreen::onFrame() {
  bool tap = tapped();
  // This test must stay above the skip: below it, the flags just changed by the skip would let the
  // same tap load the menu.
  if (AllowContinue && !AllowSkip && tap) engine().loadScene("MainMenu");
  if (AllowSkip && tap) {
    object().getComponent<Animator>()->Play("Title_Idle");
    AllowSkip = false;
    AllowContinue = true;
  }
}

void TitleScreen::playOnce(const AudioClip& clip) {
  audioSource->PlayOnceOver(clip);
}

void TitleScreen::PlayStatic() {
  playOnce(Static);
}
void TitleScreen::PlayCanCrack() {
  playOnce(CanCrack);
}
void TitleScreen::PlayAhhh() {
  playOnce(Ahhh);
}
void TitleScreen::PlaySFXBackGround() {
  playOnce(SFXBackGround);
}
void TitleScreen::PlayLaugh() {
  playOnce(Laugh);
}
void TitleScreen::PlayTwinkle() {
  playOnce(Twinkle);
}

void TitleScreen::PlayLoFi() {
  audioSource->clip = LoFi;
  audioSource->Play();
}

void TitleScreen::Next() {
  object().getComponent<Animator>()->FireTrigger("EndofTitle");
}
void TitleScreen::SetTrue() {
  AllowContinue = true;
}
void TitleScreen::SetSkipTrue() {
  AllowSkip = true;
}

void TitleScreen::describe(Describe<TitleScreen>& d) {
  d.field("Static", &TitleScreen::Static)
      .field("CanCrack", &TitleScreen::CanCrack)
      .field("Ahhh", &TitleScreen::Ahhh)
      .field("SFXBackGround", &TitleScreen::SFXBackGround)
      .field("LoFi", &TitleScreen::LoFi)
      .field("Laugh", &TitleScreen::Laugh)
      .field("Twinkle", &TitleScreen::Twinkle)
      .field("AllowSkip", &TitleScreen::AllowSkip)
      .field("AllowContinue", &TitleScreen::AllowContinue)
      .field("audioSource", &TitleScreen::audioSource);
  d.op("PlayStatic", &TitleScreen::PlayStatic)
      .op("PlayCanCrack", &TitleScreen::PlayCanCrack)
      .op("PlayAhhh", &TitleScreen::PlayAhhh)
      .op("PlaySFXBackGround", &TitleScreen::PlaySFXBackGround)
      .op("PlayLoFi", &TitleScreen::PlayLoFi)
      .op("PlayLaugh", &TitleScreen::PlayLaugh)
      .op("PlayTwinkle", &TitleScreen::PlayTwinkle)
      .op("Next", &TitleScreen::Next)
      .op("SetTrue", &TitleScreen::SetTrue)
      .op("SetSkipTrue", &TitleScreen::SetSkipTrue);
}

BF_COMPONENT(TitleScreen)

}  // namespace bf

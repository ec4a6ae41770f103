// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title sequence's component: the sounds its animation's events play, the skip, and the way on to the
// main menu. A tap is a touch on the screen in this frame (held fingers count every frame), the primary mouse
// button going down, or the submit key (Enter or the pad's A) going down, so that a keyboard or a gamepad
// alone can get past the title.
//
// Every frame: first, while continuing is allowed and skipping is not, a tap loads "MainMenu"; then, while
// skipping is allowed, a tap jumps the animation to "Title_Idle" and allows continuing instead. So the tap
// that skips never also leaves, and a finger left on the screen leaves in the next frame.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class AudioSource;

class TitleScreen : public Component {
 public:
  AudioClip Static;
  AudioClip CanCrack;
  AudioClip Ahhh;
  AudioClip SFXBackGround;
  AudioClip LoFi;  // becomes the source's own clip (the title's music)
  AudioClip Laugh;
  AudioClip Twinkle;
  bool AllowSkip = false;
  bool AllowContinue = false;

  // Each plays its clip once over whatever the source is playing.
  void PlayStatic();
  void PlayCanCrack();
  void PlayAhhh();
  void PlaySFXBackGround();
  void PlayLaugh();
  void PlayTwinkle();
  // Makes LoFi the source's clip and starts it from its beginning.
  void PlayLoFi();
  // Sets the trigger "EndofTitle" on the title's animator.
  void Next();
  void SetTrue();
  void SetSkipTrue();

  void onFirstActivation() override;
  void onFrame() override;
  static void describe(Describe<TitleScreen>& d);

 private:
  bool tapped() const;
  void playOnce(const AudioClip& clip);
  Ref<AudioSource> audioSource;
};

}  // namespace bf

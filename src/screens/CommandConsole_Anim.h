// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A console line that types randomly chosen sentences letter by letter (0.1 s a letter, 0.1 s between
// sentences), for the main menu's background. A sentence is done with once one of its letters has a code
// above its length. The next sentence is drawn uniformly from the list, with a second draw whenever the first
// lands past entry 3, so the first four sentences come up more often. ChangeAnims (bound in the scene) sets
// the bool "Change" of the animator on the object.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Animator;
class Text;

class CommandConsole_Anim : public Component {
 public:
  Ref<Text> dialogueText;
  Ref<Animator> anim;                     // the animator on this object, from creation on
  std::vector<std::u16string> sentences;  // at least one
  int sentenceIndex = 0;

  void TypeSentence(const std::string& sentence);
  void NextSentence();
  void ChangeAnims();

  void onCreate() override;
  void onFirstActivation() override;
  static void describe(Describe<CommandConsole_Anim>& d);

 private:
  int draw();
  int indexDraw();
  Sequence sequence(std::u16string text);
  bool Startnext = false;
};

}  // namespace bf

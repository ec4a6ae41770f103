// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/CommandConsole_Anim.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/core/Translation.h"
#include "platform/ui/Text.h"

namespace bf {

namespace {
constexpr float kLetterWait = 0.1f, kSentenceWait = 0.1f;
constexpr int kFavoured = 3;  // entries 0 to 3 are drawn more often
}  // namespace

void CommandConsole_Anim::onCreate() {
  anim = object().getComponent<Animator>();
}

void CommandConsole_Anim::onFirstActivation() {
  if (anim) anim->SetBoolParameter("Change", false);
  sentenceIndex = draw();
  startSequence(sequence(sentences.at(size_t(sentenceIndex))));
}

int CommandConsole_Anim::draw() {
  return engine().cosmeticRandom().range(0, int(sentences.size()));
}

// With 8 sentences, each of the first four comes up with chance 1/8 + 1/2 × 1/8 = 3/16, each of
// the others with 1/16.
int CommandConsole_Anim::indexDraw() {
  int i = draw();
  return i > kFavoured ? draw() : i;
}

void CommandConsole_Anim::TypeSentence(const std::string& sentence) {
  startSequence(sequence(toU16(sentence)));
}

Sequence CommandConsole_Anim::sequence(std::u16string text) {
  dialogueText->SetText(u"");
  sentenceIndex = draw();
  if (sentenceIndex > kFavoured) {
    sentenceIndex = draw();
    text = sentences.at(size_t(sentenceIndex));
  }
  while (!Startnext) {
    // Typed in the player's language; the story's fields stay the English the scene gives.
    const std::u16string shown = trLabel(text);
    for (char16_t letter : shown) {
      dialogueText->SetText(dialogueText->text + letter);
      co_await wait(kLetterWait);
      if (size_t(letter) > text.size()) Startnext = true;
    }
    dialogueText->SetText(u"");
    text = sentences.at(size_t(sentenceIndex));
    co_await wait(kSentenceWait);
    NextSentence();
  }
}

void CommandConsole_Anim::NextSentence() {
  if (!Startnext) return;
  Startnext = false;
  sentenceIndex = indexDraw();
}

void CommandConsole_Anim::ChangeAnims() {
  anim->SetBoolParameter("Change", true);
}

void CommandConsole_Anim::describe(Describe<CommandConsole_Anim>& d) {
  d.field("dialogueText", &CommandConsole_Anim::dialogueText)
      .field("anim", &CommandConsole_Anim::anim)
      .field("sentences", &CommandConsole_Anim::sentences)
      .field("sentenceIndex", &CommandConsole_Anim::sentenceIndex)
      .field("Startnext", &CommandConsole_Anim::Startnext);
  d.op("TypeSentence", &CommandConsole_Anim::TypeSentence)
      .op("NextSentence", &CommandConsole_Anim::NextSentence)
      .op("ChangeAnims", &CommandConsole_Anim::ChangeAnims);
}

BF_COMPONENT(CommandConsole_Anim)

}  // namespace bf

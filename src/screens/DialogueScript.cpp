// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/DialogueScript.h"

#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/core/Translation.h"
#include "platform/ui/Text.h"

namespace bf {

namespace {

constexpr float kLetterWait = 0.1f, kSentenceWait = 1.0f, kResponseWait = 2.5f;
constexpr int kLastEntry = 3;

int advanced(int index) {
  return index + 1 > kLastEntry ? 0 : index + 1;
}

void append(const Ref<Text>& label, char16_t letter) {
  label->SetText(label->text + letter);
}

}  // namespace

void DialogueScript::onFirstActivation() {
  // at() throws when the starting index is outside the list; a negative index becomes a huge
  // size_t and throws too.
  startSequence(sentenceSequence(sentences.at(size_t(sentenceIndex))));
  startSequence(responseSequence(Responses.at(size_t(ResponseIndex))));
}

void DialogueScript::TypeSentence(const std::string& sentence) {
  startSequence(sentenceSequence(toU16(sentence)));
}
void DialogueScript::TypeResponses(const std::string& response) {
  startSequence(responseSequence(toU16(response)));
}

void DialogueScript::setSentenceLabels(const std::u16string& text) {
  dialogueText->SetText(text);
  dialogueText2->SetText(text);
  dialogueText3->SetText(text);
}

void DialogueScript::setResponseLabels(const std::u16string& text) {
  Responsetext->SetText(text);
  Responsetext2->SetText(text);
}

Sequence DialogueScript::sentenceSequence(std::u16string text) {
  setSentenceLabels(u"");
  if (sentenceIndex > kLastEntry) {
    sentenceIndex = 0;
    text = sentences.at(0);
  }
  while (!Startnext) {
    // Typed in the player's language; the story's fields stay the English the scene gives.
    const std::u16string shown = trLabel(text);
    for (char16_t letter : shown) {
      append(dialogueText, letter);
      append(dialogueText2, letter);
      append(dialogueText3, letter);
      co_await wait(kLetterWait);
      if (size_t(letter) > text.size()) Startnext = true;
    }
    setSentenceLabels(u"");
    text = sentences.at(size_t(sentenceIndex));
    co_await wait(kSentenceWait);
    NextSentence();
  }
}

Sequence DialogueScript::responseSequence(std::u16string text) {
  co_await wait(kResponseWait);
  setResponseLabels(u"");
  if (ResponseIndex > kLastEntry) {
    ResponseIndex = 0;
    text = Responses.at(0);
  }
  while (!StartResponse) {
    // Typed in the player's language; the story's fields stay the English the scene gives.
    const std::u16string shown = trLabel(text);
    for (char16_t letter : shown) {
      append(Responsetext, letter);
      append(Responsetext2, letter);
      co_await wait(kLetterWait);
      if (size_t(letter) > Responses.size()) StartResponse = true;
    }
    setResponseLabels(u"");
    text = Responses.at(size_t(ResponseIndex));
    co_await wait(kResponseWait);
    NextResponse();
  }
}

void DialogueScript::NextSentence() {
  if (!Startnext) return;
  Startnext = false;
  sentenceIndex = advanced(sentenceIndex);
  SetSentSText();
}

void DialogueScript::NextResponse() {
  if (!StartResponse) return;
  StartResponse = false;
  ResponseIndex = advanced(ResponseIndex);
  SetSentRText();
}

// With three history labels, calls one to three fill labels 0 to 2, the fourth wipes them all and
// shows the skull without writing its sentence, and the fifth hides the skull and starts again at
// label 0.
void DialogueScript::SetSentSText() {
  SentSIndex += 1;
  if (SentSIndex < int(SentSTexts.size())) {
    if (WhiteSkullImage) WhiteSkullImage->setActive(false);
    SentSTexts[size_t(SentSIndex)]->SetText(sentences.at(size_t(sentenceIndex)));
    return;
  }
  SentSIndex = -1;
  if (WhiteSkullImage) WhiteSkullImage->setActive(true);
  for (auto& line : SentSTexts) line->SetText(u" ");
}

void DialogueScript::SetSentRText() {
  SentRIndex += 1;
  if (SentRIndex < int(SentRTexts.size())) {
    SentRTexts[size_t(SentRIndex)]->SetText(Responses.at(size_t(ResponseIndex)));
    return;
  }
  SentRIndex = -1;
  for (auto& line : SentRTexts) line->SetText(u" ");
}

void DialogueScript::describe(Describe<DialogueScript>& d) {
  d.field("dialogueText", &DialogueScript::dialogueText)
      .field("dialogueText2", &DialogueScript::dialogueText2)
      .field("dialogueText3", &DialogueScript::dialogueText3)
      .field("Responsetext", &DialogueScript::Responsetext)
      .field("Responsetext2", &DialogueScript::Responsetext2)
      .field("sentences", &DialogueScript::sentences)
      .field("Responses", &DialogueScript::Responses)
      .field("sentenceIndex", &DialogueScript::sentenceIndex)
      .field("ResponseIndex", &DialogueScript::ResponseIndex)
      .field("Startnext", &DialogueScript::Startnext)
      .field("StartResponse", &DialogueScript::StartResponse)
      .field("SentSTexts", &DialogueScript::SentSTexts)
      .field("WhiteSkullImage", &DialogueScript::WhiteSkullImage)
      .field("SentSIndex", &DialogueScript::SentSIndex)
      .field("SentRTexts", &DialogueScript::SentRTexts)
      .field("SentRIndex", &DialogueScript::SentRIndex);
  d.op("TypeSentence", &DialogueScript::TypeSentence)
      .op("TypeResponses", &DialogueScript::TypeResponses)
      .op("NextSentence", &DialogueScript::NextSentence)
      .op("NextResponse", &DialogueScript::NextResponse)
      .op("SetSentSText", &DialogueScript::SetSentSText)
      .op("SetSentRText", &DialogueScript::SetSentRText);
}

BF_COMPONENT(DialogueScript)

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scripted exchange typed letter by letter: each sentence goes into three labels at once and each response
// into two, by two timed sequences running side by side (0.1 s a letter; 1 s between sentences, 2.5 s before
// and between responses). A text advances the exchange once one of its letters has a code above a threshold
// (sentences: the sentence's length; responses: the number of responses); an advance writes the next line of
// its history list, and a full sentence history is wiped to single spaces with the white skull shown. Only
// the entries 0 to 3 of each list are used. Both sequences run for as long as the object stays active.
//
// Because the next text is taken before the advance moves the index, the first text is typed twice and a
// history line shows the text typed two passes later.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Text;

class DialogueScript : public Component {
 public:
  Ref<Text> dialogueText;
  Ref<Text> dialogueText2;
  Ref<Text> dialogueText3;
  Ref<Text> Responsetext;
  Ref<Text> Responsetext2;
  std::vector<std::u16string> sentences;  // at least four
  std::vector<std::u16string> Responses;  // at least four
  int sentenceIndex = 0;
  int ResponseIndex = 0;
  std::vector<Ref<Text>> SentSTexts;
  Ref<Object> WhiteSkullImage;
  std::vector<Ref<Text>> SentRTexts;

  // Start the sentence and the response sequences with these first texts.
  void TypeSentence(const std::string& sentence);
  void TypeResponses(const std::string& response);
  void NextSentence();
  void NextResponse();
  void SetSentSText();
  void SetSentRText();

  void onFirstActivation() override;
  static void describe(Describe<DialogueScript>& d);

 private:
  Sequence sentenceSequence(std::u16string text);
  Sequence responseSequence(std::u16string text);
  void setSentenceLabels(const std::u16string& text);
  void setResponseLabels(const std::u16string& text);

  bool Startnext = false;
  bool StartResponse = false;
  int SentSIndex = -1;
  int SentRIndex = -1;
};

}  // namespace bf

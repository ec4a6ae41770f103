// SPDX-License-Identifier: GPL-3.0-or-later
// The story text: the dialogue's two typed sequences, their histories and the skull; the console's typed
// sentences and its draws; the image swapper's rhythm of 120 frames.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "platform/core/Format.h"
#include "platform/ui/Text.h"
#include "screens/CommandConsole_Anim.h"

namespace bf::test {
namespace {

std::string labels(const std::vector<std::string>& names) {
  std::string s;
  for (const auto& n : names)
    s += R"({"name": ")" + n + R"(", "components": [{"type": "Text", "text": "-"}]},)";
  return s;
}

class Story : public ScreensFixture {
 protected:
  std::string text(const std::string& path) { return toUtf8(obj(path).getComponent<Text>()->text); }
  // Runs frames for `seconds` and gives every text that `path` shows complete (`length` units), in order.
  std::vector<std::string> typed(const std::string& path, size_t length, float seconds,
                                 const std::function<void()>& eachFrame = {}) {
    std::vector<std::string> out;
    std::string last = text(path);
    for (int f = 0; f < int(seconds * 60); ++f) {
      engine->frame();
      if (eachFrame) eachFrame();
      std::string now = text(path);
      // A text counts only in the frame it becomes complete, so "ab" standing for many frames
      // gives one entry, and a second "ab" needs the label to change in between. The size is in
      // UTF-8 bytes, which equals the number of letters for the one-byte characters used here.
      if (now != last && now.size() == length) out.push_back(now);
      last = now;
    }
    return out;
  }
};

class Dialogue : public Story {
 protected:
  void load(const std::string& sentences, const std::string& responses) {
    loadJson(R"({"objects": [)" + labels({"S1", "S2", "S3", "R1", "R2", "H0", "H1", "H2", "G0", "G1", "G2"}) +
             R"({"name": "Skull", "active": false},
      {"name": "Chat", "components": [{"type": "DialogueScript", "dialogueText": "S1", "dialogueText2": "S2",
        "dialogueText3": "S3", "Responsetext": "R1", "Responsetext2": "R2", "sentences": )" +
             sentences + R"(, "Responses": )" + responses +
             R"(, "SentSTexts": ["H0", "H1", "H2"], "WhiteSkullImage": "Skull",
        "SentRTexts": ["G0", "G1", "G2"]}]}]})");
  }
  std::string history(const char* prefix) {
    std::string s;
    for (int i = 0; i < 3; ++i) s += text(prefix + std::to_string(i)) + ",";
    return s;
  }
};

TEST_F(Dialogue, TheFirstTextIsTypedTwiceAndEachHistoryLineShowsTheTextTwoPassesOn) {
  load(R"(["ab", "cd", "ef", "gh"])", R"(["pq", "rs", "tu", "vw"])");
  std::vector<std::string> sentenceHistory{history("H") + "0"}, responseHistory{history("G")};
  bool labelsAgree = true;
  auto watch = [&] {
    std::string h = history("H") + (obj("Skull").active() ? "1" : "0");
    if (h != sentenceHistory.back()) sentenceHistory.push_back(h);
    if (history("G") != responseHistory.back()) responseHistory.push_back(history("G"));
    labelsAgree =
        labelsAgree && text("S1") == text("S2") && text("S1") == text("S3") && text("R1") == text("R2");
  };
  auto sentences = typed("S1", 2, 8.5f, watch);
  ASSERT_GE(sentences.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(sentences.begin(), sentences.begin() + 6),
            (std::vector<std::string>{"ab", "ab", "cd", "ef", "gh", "ab"}));
  // Three history lines: three are written, the fourth advance wipes them and shows the skull, the fifth
  // writes the first line again and hides it.
  ASSERT_GE(sentenceHistory.size(), 6u);
  EXPECT_EQ(
      std::vector<std::string>(sentenceHistory.begin(), sentenceHistory.begin() + 6),
      (std::vector<std::string>{"-,-,-,0", "cd,-,-,0", "cd,ef,-,0", "cd,ef,gh,0", " , , ,1", "cd, , ,0"}));
  EXPECT_EQ(responseHistory, (std::vector<std::string>{"-,-,-,", "rs,-,-,", "rs,tu,-,"}))
      << "responses wait 2.5 s before and between";
  EXPECT_TRUE(labelsAgree) << "the three sentence labels and the two response labels show the same letters";
}

TEST_F(Dialogue, TextsWhoseLettersAllStayAtOrBelowTheThresholdNeverAdvance) {
  // Sentences: no letter code above the sentence's length (2); responses: none above the list's length (4).
  load(R"(["\u0001\u0002", "cd", "ef", "gh"])", R"(["\u0003\u0004", "rs", "tu", "vw"])");
  auto sentences = typed("S1", 2, 8);
  ASSERT_GE(sentences.size(), 5u);
  for (const auto& s : sentences) EXPECT_EQ(s, "\x01\x02");
  EXPECT_EQ(history("H"), "-,-,-,");
  EXPECT_EQ(history("G"), "-,-,-,");
  EXPECT_FALSE(obj("Skull").active());
}

TEST_F(Dialogue, HistoryCallsWithNoLinesWipeEveryTimeAndShowTheSkull) {
  loadJson(R"({"objects": [{"name": "Skull", "active": false},
    {"name": "Chat", "active": false, "components": [{"type": "DialogueScript", "WhiteSkullImage": "Skull"}]}]})");
  call("Chat", "DialogueScript.SetSentSText");
  EXPECT_TRUE(obj("Skull").active());
  call("Chat", "DialogueScript.SetSentSText");
  call("Chat", "DialogueScript.SetSentRText");
  EXPECT_TRUE(obj("Skull").active());
}

class Console : public Story {
 protected:
  void load(const std::vector<int>& draws, const std::string& sentences) {
    for (int d : draws) engine->cosmeticRandom().force(d);
    loadJson(R"({"objects": [{"name": "Console", "components": [{"type": "Text"},
      {"type": "Animator", "controller": "Test/Menu"},
      {"type": "CommandConsole_Anim", "dialogueText": ".", "sentences": )" +
             sentences + "}]}]}");
  }
};

TEST_F(Console, ADrawPastTheFourthSentenceIsDrawnAgainAndTheTextFollowsIt) {
  // First activation draws 1; the sequence draws 5 (past entry 3), then 8, and types entry 8; its advance
  // draws 6, then 2.
  load({1, 5, 8, 6, 2}, R"(["a0", "b1", "c2", "d3", "e4", "f5", "g6", "h7", "i8", "j9"])");
  auto got = typed("Console", 2, 1.1f);
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 3),
            (std::vector<std::string>{"i8", "i8", "c2"}));
}

TEST_F(Console, AFirstDrawOfTheFirstFourKeepsTheGivenTextAndChoosesTheNext) {
  load({1, 2, 0}, R"(["ab", "cd", "ef"])");
  EXPECT_EQ(obj("Console").getComponent<CommandConsole_Anim>()->sentenceIndex, 2);
  auto got = typed("Console", 2, 1.1f);
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 3),
            (std::vector<std::string>{"cd", "ef", "ab"}));
}

TEST_F(Console, ChangeStartsFalseAndChangeAnimsSetsIt) {
  load({0, 0}, R"(["ab"])");
  EXPECT_EQ(param("Console", "Change"), false);
  call("Console", "CommandConsole_Anim.ChangeAnims");
  EXPECT_EQ(param("Console", "Change"), true);
}

class Swapper : public Story {
 protected:
  std::string shown() {
    std::string s;
    for (auto n : {"A0", "A1", "B0", "B1", "B2", "C0"}) s += obj(n).active() ? '1' : '0';
    return s;
  }
};

TEST_F(Swapper, RowsChangeInFrame121AndThenEvery120FramesWhateverTheFrameRate) {
  // First activation draws rows 1 to 3 as 1, 0, 0; the first swap 0, 2, 0; the second 1, 1, 0.
  for (int d : {1, 0, 0, 0, 2, 0, 1, 1, 0}) engine->cosmeticRandom().force(d);
  loadJson(R"({"objects": [{"name": "A0"}, {"name": "A1"}, {"name": "B0"}, {"name": "B1"}, {"name": "B2"},
    {"name": "C0"}, {"name": "Swapper", "components": [{"type": "Level3_Imageswapper",
    "HackerObjs": ["A0", "A1"], "HackerObjs2": ["B0", "B1", "B2"], "HackerObjs3": ["C0"]}]}]})");
  frames(119);  // frame 120 since first activation
  EXPECT_EQ(shown(), "111111");
  engine->frame();
  EXPECT_EQ(shown(), "100111") << "row 1 hides 1, shows 0; row 2 hides 0, shows 2; row 3 hides and shows 0";
  for (int i = 0; i < 119; ++i) engine->frame(1.0f / 20);
  EXPECT_EQ(shown(), "100111");
  engine->frame(1.0f / 20);
  EXPECT_EQ(shown(), "010101");
}

}  // namespace
}  // namespace bf::test

// SPDX-License-Identifier: GPL-3.0-or-later
// Labels that name the keys of actions as they are bound now: filled on first activation, again at once when
// the player rebinds, and a bad action or pattern said in the log rather than shown wrong.
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "platform/ui/Text.h"

namespace bf::test {
namespace {

class BoundKeyTextTest : public EngineFixture {
 protected:
  void label(const std::string& pattern, const std::string& actions) {
    loadJson(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [{"type": "Text", "text": ""},
        {"type": "BoundKeyText", "pattern": ")" +
             pattern + R"(", "actions": )" + actions + "}]}]}]}");
  }
  std::string shown() {
    const std::u16string& t = obj("UI/Label").getComponent<Text>()->text;
    return std::string(t.begin(), t.end());
  }
};

TEST_F(BoundKeyTextTest, ItNamesTheKeysBoundNowAndFollowsARebind) {
  label("PRESS {} OR GLITCH // {} PAUSES", R"(["glitch", "pause"])");
  EXPECT_EQ(shown(), "PRESS W OR GLITCH // ESCAPE PAUSES");
  PlayerOptions o = engine->app().options();
  ASSERT_TRUE(rebind(o, "glitch", "G").ok());
  ASSERT_TRUE(rebind(o, "pause", "P").ok());
  ASSERT_TRUE(engine->app().setOptions(o).ok());
  frames(1);
  EXPECT_EQ(shown(), "PRESS G OR GLITCH // P PAUSES");
}

TEST_F(BoundKeyTextTest, AnUnknownActionOrABadPatternIsSaidAndNothingBreaks) {
  struct Case {
    const char* pattern;
    const char* actions;
    const char* shown;
    const char* logged;
  };
  const Case cases[] = {
      {"PRESS {}", R"(["teleport"])", "PRESS -", "no action \"teleport\""},
      {"PRESS {} THEN {}", R"(["launch"])", "PRESS {} THEN {}", "cannot take 1 keys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    label(c.pattern, c.actions);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_TRUE(std::any_of(engine->log().captured().begin(), engine->log().captured().end(),
                            [&](const LogLine& l) { return l.text.find(c.logged) != std::string::npos; }))
        << c.logged;
  }
}

}  // namespace
}  // namespace bf::test

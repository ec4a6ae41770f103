// SPDX-License-Identifier: GPL-3.0-or-later
// A game's actions from its file: bad files refused with the file and the action named, and keys by name
// driving the actions they are bound to, each action held while any of its keys is.
#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "platform/core/ActionMap.h"
#include "platform/core/Input.h"

namespace bf::test {
namespace {

ActionMap twoActions() {
  return ActionMap({{"jump", {"Space", "Up"}, {"a"}}, {"menu.up", {"Up"}, {}}}, {"jump"});
}

// Files that are refused, and a piece of what the refusal says.
TEST(ActionMapFile, BadFilesAreRefusedNamingTheFileAndTheAction) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([])", "an object with an \"actions\" list was expected"},
      {R"({"actions": [{"keys": ["A"]}]})", "action 0: an object with a \"name\" was expected"},
      {R"({"actions": [{"name": "a"}, {"name": "a"}]})", "action \"a\" is declared twice"},
      {R"({"actions": [{"name": "a", "keys": "A"}]})", "action \"a\": \"keys\" must be a list of names"},
      {R"({"actions": [{"name": "a", "buttons": [3]}]})",
       "action \"a\": \"buttons\" holds 3, which is not a name"},
      {R"({"actions": [{"name": "a"}], "rebindable": ["b"]})", "\"rebindable\" names \"b\""},
      {R"({"actions": [{"name": "a"}], "rebindable": ["a"]})",
       "\"rebindable\" names \"a\", which is not an action with a key"},
  };
  TempDir dir;
  const std::string file = dir.str() + "/actions.json";
  for (auto [text, says] : cases) {
    std::ofstream(file) << text;
    auto map = ActionMap::load(file);
    ASSERT_FALSE(map) << text;
    EXPECT_NE(map.error().find(file), std::string::npos) << map.error();
    EXPECT_NE(map.error().find(says), std::string::npos) << map.error();
  }
  std::string many = R"({"actions": [)";
  for (int i = 0; i <= kMaxActions; ++i)
    many += (i ? "," : "") + std::string(R"({"name": "a)") + std::to_string(i) + "\"}";
  std::ofstream(file) << many + "]}";
  EXPECT_FALSE(ActionMap::load(file)) << "more actions than a recorded frame keeps";
}

TEST(ActionMapFile, TheGameDeclaresItsActionsInOrder) {
  auto map = ActionMap::load(std::string(BITFALL_ASSETS_DIR) + "/input/actions.json");
  ASSERT_TRUE(map) << map.error();
  // Their places are the bits of recorded frames: the replays on disk rely on them.
  const char* order[] = {"launch", "pause",   "left",    "right",    "glitch",   "debug",
                         "ui.up",  "ui.down", "ui.left", "ui.right", "ui.submit"};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(map->find(order[i]), i) << order[i];
  EXPECT_EQ(map->rebindable(), (std::vector<std::string>{"launch", "left", "right", "glitch", "pause"}));
}

TEST(InputKeys, AnActionIsHeldWhileAnyOfItsKeysIs) {
  Input in;
  in.setActions(twoActions());
  EXPECT_FALSE(in.setKey("Q", true)) << "a key bound to nothing";
  ASSERT_TRUE(in.setKey("Up", true));
  EXPECT_TRUE(in.down("jump"));
  EXPECT_TRUE(in.down("menu.up")) << "one key, two actions";
  in.beginFrame();
  in.setKey("Space", true);
  EXPECT_FALSE(in.down("jump")) << "already held";
  in.setKey("Up", false);
  EXPECT_TRUE(in.held("jump")) << "Space still holds it";
  EXPECT_TRUE(in.up("menu.up"));
  in.setKey("Space", false);
  EXPECT_TRUE(in.up("jump"));
  EXPECT_FALSE(in.held("nothing")) << "an action the map lacks is never pressed";
  EXPECT_EQ(in.actions().forKey("Up"), 0b11);
  EXPECT_EQ(in.actions().forButton("a"), 0b01);
}

}  // namespace
}  // namespace bf::test

// SPDX-License-Identifier: GPL-3.0-or-later
// Escape (a gamepad's Back) on the game's own menus: every panel and pager closes on it, and the keyboard's
// selection goes back to the button that opened it; in the pause menu it closes the open panel and the run
// stays paused.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "player/Player.h"
#include "progression/ProgressionData.h"
#include "progression/SaveLayout.h"

namespace bf::test {
namespace {

class MenuEscape : public EngineFixture {
 protected:
  UiSystem& ui() { return engine->system<UiSystem>(); }
  std::string selected() {
    Selectable* s = ui().selected();
    return s ? s->object().path() : "";
  }
  // Whether a press at the centre of the control at `path` would reach it: nothing covers it.
  bool reachable(const std::string& path) {
    Object& o = obj(path);
    bool found = false;
    for (Canvas* c : ui().canvasesInDrawOrder())
      ui().forEachInDrawOrder(*c, [&](Object& w, const LayoutNode& node) {
        if (&w == &o)
          found = ui().hitTest(node.screenRect().center()).object == &o ||
                  ui().hitTest(node.screenRect().center()).control == o.getComponent<Selectable>();
      });
    return found;
  }
  // Selects the button at `path` and presses it with Enter, then lets its panel come in; a first arrow press
  // takes the selection into the panel.
  void openWithKeys(const std::string& path) {
    ui().setSelected(obj(path).getComponent<Selectable>());
    keyDownUp("Enter");
    simulate(1.5f);
    if (selected() == path) keyDownUp("Down");
  }
};

struct PanelCase {
  const char* name;
  std::vector<const char*> openers;  // the buttons pressed, in order; Escape closes the last one's panel
};

class MainMenuPanels : public MenuEscape, public ::testing::WithParamInterface<PanelCase> {
 protected:
  void SetUp() override {
    engine->log().setConsole(false);
    Status s = engine->loadSceneNow("MainMenu");
    ASSERT_TRUE(s.ok()) << s.error();
    simulate(0.5f);
  }
};

TEST_P(MainMenuPanels, EscapeClosesThePanelAndTheSelectionGoesBackToItsButton) {
  const auto& openers = GetParam().openers;
  for (const char* opener : openers) openWithKeys(opener);
  const std::string last = openers.back();
  ASSERT_NE(selected(), last) << "the selection went into the panel";
  ASSERT_FALSE(reachable(last)) << "the panel is over its button";
  keyDownUp("Escape");
  simulate(1.5f);
  EXPECT_EQ(selected(), last);
  EXPECT_TRUE(reachable(last)) << "the panel is put away";
  if (openers.size() > 1) {
    keyDownUp("Escape");
    simulate(1.5f);
    EXPECT_EQ(selected(), openers.front());
    EXPECT_TRUE(reachable(openers.front()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, MainMenuPanels,
    ::testing::Values(
        PanelCase{"Shop", {"Menu/Shop"}}, PanelCase{"Character", {"Menu/Character"}},
        PanelCase{"Options", {"Menu/Options"}}, PanelCase{"HowToPlay", {"Menu/HowToPlay"}},
        PanelCase{"Achievements", {"Menu/Achievements"}}, PanelCase{"Leaderboard", {"Menu/Leaderboard"}},
        PanelCase{"Statistics", {"Menu/Statistics"}}, PanelCase{"DailyBoard", {"Menu/DailyBoard"}},
        PanelCase{"Highlight", {"Menu/Character", "CharacterPanel/Frame/Box/Content/Highlight"}},
        PanelCase{"Sound", {"Menu/Options", "OptionsPanel/Frame/Box/Content/Sound"}},
        PanelCase{"Credits", {"Menu/Options", "OptionsPanel/Frame/Box/Content/Credits"}}),
    [](const ::testing::TestParamInfo<PanelCase>& c) { return std::string(c.param.name); });

// The how-to pager, paged with Enter on NEXT to its last page: the selection stays on a button of the pager
// (NEXT is hidden there), and Escape closes the pager back onto HOW TO PLAY.
TEST_F(MainMenuPanels, ThePagersSelectionOutlivesItsLastPageAndReturnsToItsButton) {
  openWithKeys("Menu/HowToPlay");
  ui().setSelected(obj("HowToPanel/Frame/Box/Next").getComponent<Selectable>());
  for (int page = 1; page < 7; ++page) {
    keyDownUp("Enter");
    simulate(0.6f);
  }
  EXPECT_TRUE(obj("HowToPanel/Frame/Box/Pages/Page6").activeInTree());
  ASSERT_NE(ui().selected(), nullptr) << "the selection is lost on the last page";
  EXPECT_TRUE(ui().selected()->canInteract());
  EXPECT_EQ(ui().selected()->object().parent(), &obj("HowToPanel/Frame/Box"));
  keyDownUp("Escape");
  simulate(1.5f);
  EXPECT_EQ(selected(), "Menu/HowToPlay");
}

// The pause menu's own panels: Escape closes the open one and the run stays paused; Escape on the pause menu
// itself resumes.
TEST_F(MenuEscape, ThePauseMenusPanelsCloseOnEscapeAndTheRunStaysPaused) {
  engine->log().setConsole(false);
  ASSERT_TRUE(engine->loadSceneNow("Practice").ok());
  Player* player = engine->findFirst<Player>();
  ASSERT_NE(player, nullptr);
  for (int i = 0; i < 60 * 8 && player->curState != "PlayerIdle_State"; ++i) frames(1);
  keyDownUp("Escape");
  simulate(1.0f);
  ASSERT_EQ(player->curState, "PlayerPause_State");
  for (const char* opener :
       {"PauseCanvas/Frame/Box/Options", "PauseCanvas/OptionsPanel/Frame/Box/Content/Sound"}) {
    openWithKeys(opener);
    ASSERT_FALSE(reachable(opener)) << opener;
  }
  for (const char* opener :
       {"PauseCanvas/OptionsPanel/Frame/Box/Content/Sound", "PauseCanvas/Frame/Box/Options"}) {
    keyDownUp("Escape");
    simulate(1.5f);
    EXPECT_EQ(player->curState, "PlayerPause_State") << opener;
    EXPECT_EQ(selected(), opener);
    EXPECT_TRUE(reachable(opener)) << opener;
  }
  keyDownUp("Escape");
  simulate(0.5f);
  EXPECT_EQ(player->curState, "PlayerIdle_State");
}

// A player on the keys (the title skipped with Enter) finds the main menu's first button selected at once; a
// press of the pointer elsewhere takes the selection away again.
TEST_F(MenuEscape, AKeyboardPlayerFindsTheMenusFirstButtonSelected) {
  engine->log().setConsole(false);
  ASSERT_TRUE(engine->loadSceneNow("Title").ok());
  for (int i = 0; i < 40 && !engine->isSceneLoaded("MainMenu"); ++i) {
    keyDownUp("Enter");
    simulate(0.5f);
  }
  ASSERT_TRUE(engine->isSceneLoaded("MainMenu"));
  simulate(0.2f);
  EXPECT_EQ(selected(), "Menu/Play");
  runScenario(R"([{"tap": true, "at": [5, 5]}, {"frames": 3}])");
  EXPECT_EQ(selected(), "");
}

// The shop's "+" can be pressed (and looks it) only while the balance pays for the line's next level, its "−"
// only while the line has a pending level to take back.
TEST_F(MenuEscape, TheShopsMarkIsPressableOnlyWhenTheBalancePaysItsTakeBackOnlyWithALevelPending) {
  engine->log().setConsole(false);
  ProgressionData bank;
  bank.UpgradePoints = 5;
  std::filesystem::create_directories(dataDir.path() / "Saves");
  ASSERT_TRUE(replaceFile(dataDir.str() + "/Saves/prog.data", encodeRecord(bank)).ok());
  ASSERT_TRUE(engine->loadSceneNow("MainMenu").ok());
  ASSERT_EQ(callOperation(obj("Menu"), "MainMenu", "ShopOn", nullptr), "");
  simulate(1.0f);
  auto mark = [&](const char* line) {
    return obj(std::string("ShopPanel/Frame/Box/Content/ShopContent/Lines/") + line + "/Mark")
        .getComponent<Button>();
  };
  auto takeBack = [&](const char* line) {
    return obj(std::string("ShopPanel/Frame/Box/Content/ShopContent/Lines/") + line + "/TakeBack")
        .getComponent<Button>();
  };
  EXPECT_TRUE(mark("Speed")->interactable) << "5 pays SPEED's first level";
  EXPECT_FALSE(mark("Lives")->interactable) << "LIVES' first level costs 6";
  EXPECT_FALSE(takeBack("Speed")->interactable) << "nothing pending to take back";
  mark("Speed")->click();
  EXPECT_FALSE(mark("Speed")->interactable) << "the balance is spent";
  EXPECT_FALSE(mark("Control")->interactable);
  EXPECT_TRUE(takeBack("Speed")->interactable);
  EXPECT_FALSE(takeBack("Control")->interactable);
  takeBack("Speed")->click();
  EXPECT_TRUE(mark("Control")->interactable) << "taken back, the balance pays again";
  EXPECT_FALSE(takeBack("Speed")->interactable) << "the pending level is gone";
}

// The colour picker's markers frame the chosen swatch: drawn under it, a rounded square holding the whole
// swatch, so that no corner of the swatch pokes through (a ring round a square swatch cuts its corners).
TEST_F(MenuEscape, ThePickersMarkersFrameTheirSwatches) {
  engine->log().setConsole(false);
  ASSERT_TRUE(engine->loadSceneNow("MainMenu").ok());
  ASSERT_EQ(callOperation(obj("Menu"), "MainMenu", "HighlightOn", nullptr), "");
  simulate(1.0f);
  const std::string content = "HighlightPanel/Frame/Box/Content/HighlightContent/";
  for (auto [marker, swatch] : {std::pair<const char*, const char*>{"Picker/ShapeMarker", "Shapes/Shape0"},
                                {"Picker/HighlightMarker", "Highlights/Highlight0"}}) {
    SCOPED_TRACE(marker);
    Object &m = obj(content + marker), &w = obj(content + swatch);
    int order = 0, markerAt = -1, swatchAt = -1;
    Rect mr, wr;
    for (Canvas* c : ui().canvasesInDrawOrder())
      ui().forEachInDrawOrder(*c, [&](Object& o, const LayoutNode& node) {
        if (&o == &m) markerAt = order, mr = node.screenRect();
        if (&o == &w) swatchAt = order, wr = node.screenRect();
        ++order;
      });
    ASSERT_GE(markerAt, 0);
    ASSERT_GE(swatchAt, 0);
    EXPECT_LT(markerAt, swatchAt) << "drawn under the swatch";
    EXPECT_NE(m.getComponent<Image>()->shape, ImageShape::Ring);
    EXPECT_TRUE(mr.min.x < wr.min.x && mr.min.y < wr.min.y && mr.max.x > wr.max.x && mr.max.y > wr.max.y);
  }
}

}  // namespace
}  // namespace bf::test

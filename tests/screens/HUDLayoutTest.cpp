// SPDX-License-Identifier: GPL-3.0-or-later
// The heads-up display laid out for the window it is shown in: the side panels in a wide window, the narrow
// screen's display in a tall one, and, in every layout, no control over the shaft below the player.
#include <gmock/gmock.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "EngineFixture.h"
#include "platform/core/PlayerOptions.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "player/Player.h"
#include "player/StateNames.h"
#include "screens/HUD.h"
#include "screens/HUDLayout.h"
#include "screens/TouchControls.h"

namespace bf::test {
namespace {

// The window's area in reference pixels for a window of `w` x `h` pixels, the reference screen centred in it
// at the largest scale that fits, as the desktop backend reports it.
Rect areaOf(float w, float h) {
  const float scale = std::min(w / kReferenceScreen.x, h / kReferenceScreen.y);
  const Vec2 room = (Vec2(w, h) / scale - kReferenceScreen) * 0.5f;
  return {-room, kReferenceScreen + room};
}

bool overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class HUDLayoutTest : public EngineFixture {
 protected:
  void start(Rect area, TouchControlsMode touch, const char* scene = "Practice") {
    engine->log().setConsole(false);
    PlayerOptions options;
    options.touchControls = touch;
    engine->app().useOptionsFile("", options);
    ui().setWindowArea(area);
    ASSERT_TRUE(engine->loadSceneNow(scene).ok());
    for (int i = 0; i < 600 && player().curState != "PlayerIdle_State"; ++i) frames(1);
    ASSERT_EQ(player().curState, "PlayerIdle_State");
    frames(2);
  }
  UiSystem& ui() { return engine->system<UiSystem>(); }
  Player& player() { return *engine->findFirst<Player>(); }
  HUD& hud() { return *engine->findFirst<HUD>(); }
  HUDLayout& layout() { return *engine->findFirst<HUDLayout>(); }

  // The player's place on the reference screen, where the window draws the world: into the playfield.
  Vec2 playerOnScreen() {
    const Camera* camera = engine->system<RenderSystem>().mainCamera();
    const Rect field = ui().playfield();
    glm::vec4 clip = camera->projectionMatrix(field.size().x / field.size().y) * camera->viewMatrix() *
                     glm::vec4(player().object().position(), 1.0f);
    Vec2 ndc = Vec2(clip.x, clip.y) / clip.w;
    return field.min + Vec2((ndc.x + 1) * 0.5f, (1 - ndc.y) * 0.5f) * field.size();
  }

  // Every control the player can see and press now must stay off the shaft below the player and inside the
  // window.
  void expectShaftBelowThePlayerUncovered(const Rect& area) {
    const Rect field = ui().playfield();
    const Vec2 at = playerOnScreen();
    ASSERT_TRUE(field.contains(at)) << at.x << ", " << at.y;
    const Rect below{{field.min.x, at.y}, field.max};
    int drawn = 0;
    for (Button* b : {hud().launchButton.get(), hud().leftButton.get(), hud().rightButton.get(),
                      hud().glitchButton.get(), hud().pauseButton.get()}) {
      if (!b->object().activeInTree() || !b->enabled()) continue;
      ++drawn;
      const Rect r = screenRectOf(b->object());
      EXPECT_FALSE(overlap(r, below)) << b->object().name() << " at " << r.min.x << ", " << r.min.y;
      EXPECT_TRUE(r.min.x >= area.min.x && r.min.y >= area.min.y && r.max.x <= area.max.x &&
                  r.max.y <= area.max.y)
          << b->object().name() << " is off the window";
    }
    EXPECT_GE(drawn, 4);  // the steering, the pause and the launch or the glitch
  }
};

struct Window {
  const char* name;
  float w, h;
  bool wide;
};

class EveryLayout : public HUDLayoutTest, public ::testing::WithParamInterface<Window> {};

TEST_P(EveryLayout, NoControlCoversTheShaftBelowThePlayer) {
  const Window& window = GetParam();
  const Rect area = areaOf(window.w, window.h);
  start(area, TouchControlsMode::On);
  EXPECT_EQ(layout().Wide, window.wide);
  EXPECT_EQ(obj("HUD/LeftPanel").active(), window.wide);
  EXPECT_EQ(obj("HUD/RightPanel").active(), window.wide);
  EXPECT_EQ(obj("HUD/TopBar").active(), !window.wide);
  EXPECT_EQ(obj("HUD/Rows").active(), !window.wide);
  {
    SCOPED_TRACE("waiting to launch");
    expectShaftBelowThePlayerUncovered(area);
  }
  player().EnterNewState(kFalling);
  frames(45);
  {
    SCOPED_TRACE("falling");
    expectShaftBelowThePlayerUncovered(area);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EveryLayout,
    ::testing::Values(Window{"desktop", 1159, 652, true}, Window{"fullHD", 1920, 1080, true},
                      Window{"fourByThree", 1024, 768, true}, Window{"portrait", 540, 960, false},
                      Window{"phone", 1080, 2340, false}, Window{"tablet", 768, 1024, false},
                      Window{"squarish", 1000, 1000, false}),
    [](const auto& p) { return std::string(p.param.name); });

// A tall window keeps the whole reference screen for the world until the touch controls show; their strip
// then takes the room below the reference screen first, and goes with them.
TEST_F(HUDLayoutTest, TheStripBelowThePlayfieldComesAndGoesWithTheTouchControls) {
  const Rect full{Vec2(0.0f), kReferenceScreen};
  start(areaOf(540, 960), TouchControlsMode::Auto);
  EXPECT_EQ(ui().playfield(), full);
  EXPECT_FALSE(obj("HUD/Strip").active());

  engine->input().beginFrame();
  engine->input().setTouches(1);
  engine->frame();
  engine->input().beginFrame();
  engine->input().setTouches(0);
  frames(2);
  EXPECT_TRUE(obj("HUD/Strip").active());
  EXPECT_EQ(ui().playfield().max.y, kReferenceScreen.y - layout().StripHeight);

  keyDownUp("D");
  frames(1);
  EXPECT_EQ(ui().playfield(), full);
  EXPECT_FALSE(obj("HUD/Strip").active());

  // A phone's room below the reference screen holds most of the strip: the playfield loses only the rest.
  const Rect phone = areaOf(1080, 2340);
  ui().setWindowArea(phone);
  engine->input().beginFrame();
  engine->input().setTouches(1);
  engine->frame();
  frames(2);
  EXPECT_FLOAT_EQ(ui().playfield().max.y, phone.max.y - layout().StripHeight);
  EXPECT_GT(ui().playfield().max.y, kReferenceScreen.y - layout().StripHeight);
}

// The side panels follow the window: narrowed to the room there is, and gone when it becomes too little.
TEST_F(HUDLayoutTest, ThePanelsFollowTheWindowAsItChanges) {
  start(areaOf(1920, 1080), TouchControlsMode::Off);
  const Rect leftWide = screenRectOf(obj("HUD/LeftPanel"));
  EXPECT_FLOAT_EQ(leftWide.max.x, -layout().PanelMargin);
  EXPECT_FLOAT_EQ(leftWide.size().x, layout().PanelWidth);

  const Rect narrower = areaOf(1100, 768);
  ui().setWindowArea(narrower);
  frames(1);
  const Rect left = screenRectOf(obj("HUD/LeftPanel")), right = screenRectOf(obj("HUD/RightPanel"));
  EXPECT_TRUE(layout().Wide);
  EXPECT_GE(left.min.x, narrower.min.x);
  EXPECT_LE(right.max.x, narrower.max.x);
  EXPECT_LT(left.size().x, layout().PanelWidth);

  ui().setWindowArea(areaOf(540, 960));
  frames(1);
  EXPECT_FALSE(layout().Wide);
  EXPECT_FALSE(obj("HUD/LeftPanel").active());
  EXPECT_TRUE(obj("HUD/TopBar").active());
  // The pause button is back where the narrow screen has it, inside the reference screen.
  const Rect pause = screenRectOf(hud().pauseButton->object());
  EXPECT_GE(pause.min.x, 0);
  EXPECT_LE(pause.max.x, kReferenceScreen.x);
}

// The first run's controls hint of the real play scene: beside the playfield in a wide window, and above the
// player with the launch prompt in a tall one, the strip's room taken from the playfield or not.
TEST_F(HUDLayoutTest, TheControlsHintStaysOffTheShaftBelowThePlayer) {
  start(areaOf(1366, 768), TouchControlsMode::On, "Play");
  const Rect hint = screenRectOf(obj("ControlsHint/Hint")), panel = screenRectOf(obj("HUD/RightPanel"));
  EXPECT_GE(hint.min.x, panel.min.x);
  EXPECT_LE(hint.max.x, panel.max.x);
  EXPECT_GE(hint.min.x, kReferenceScreen.x);

  ui().setWindowArea(areaOf(540, 960));
  frames(2);
  ASSERT_LT(ui().playfield().max.y, kReferenceScreen.y);  // the strip is there
  const float player = playerOnScreen().y;
  for (const char* o : {"ControlsHint/Hint", "ControlsHint/Prompt"}) {
    const Rect r = screenRectOf(obj(o));
    EXPECT_LT(r.max.y, player) << o;
    EXPECT_GE(r.min.x, 0) << o;
    EXPECT_LE(r.max.x, kReferenceScreen.x) << o;
  }
}

}  // namespace
}  // namespace bf::test

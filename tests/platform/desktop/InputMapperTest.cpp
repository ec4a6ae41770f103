// SPDX-License-Identifier: GPL-3.0-or-later
// SDL events into the input model: keys and buttons bound to actions, several sources for one action, the
// pointer from the mouse and from fingers (never both for one press), the touch count, and letting go when
// the focus is lost.
#include <gtest/gtest.h>

#include "platform/desktop/InputMapper.h"

namespace bf {
namespace {

SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// x and y are window pixels. which names the mouse; SDL_TOUCH_MOUSEID there marks an event SDL
// made up from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels. touch names the
// device, and SDL_MOUSE_TOUCHID marks a finger made up from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event padButton(Uint32 type, SDL_GameControllerButton b, SDL_JoystickID pad = 0) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = pad;
  e.cbutton.button = Uint8(b);
  return e;
}

// A stick axis runs from -32768 to 32767, negative to the left.
SDL_Event stick(Sint16 x, SDL_JoystickID pad = 0) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = x;
  return e;
}

class InputMapperTest : public ::testing::Test {
 protected:
  InputMapperTest() {
    input.setActions(ActionMap::load(std::string(BITFALL_ASSETS_DIR) + "/input/actions.json").value());
    defaults = defaultPlayerOptions(input.actions());
    EXPECT_TRUE(mapper.configure(defaults, input.actions()).empty());
  }
  void send(const SDL_Event& e) { mapper.handle(e, input, box); }
  // The actions held now, by name, in the map's order.
  std::string held() {
    std::string out;
    for (const ActionDef& a : input.actions().actions())
      if (input.held(a.name)) out += (out.empty() ? "" : " ") + a.name;
    return out;
  }
  Input input;
  InputMapper mapper;
  PlayerOptions defaults;
  Letterbox box{540, 960};
};

// What each key and button of the game's action file holds while it is down; unlisted ones hold nothing.
TEST_F(InputMapperTest, KeysAndButtonsHoldTheirActions) {
  const std::pair<SDL_Scancode, const char*> keys[] = {{SDL_SCANCODE_SPACE, "launch"},
                                                       {SDL_SCANCODE_DOWN, "launch ui.down"},
                                                       {SDL_SCANCODE_ESCAPE, "pause ui.cancel"},
                                                       {SDL_SCANCODE_A, "left"},
                                                       {SDL_SCANCODE_LEFT, "left ui.left"},
                                                       {SDL_SCANCODE_D, "right"},
                                                       {SDL_SCANCODE_RIGHT, "right ui.right"},
                                                       {SDL_SCANCODE_W, "glitch"},
                                                       {SDL_SCANCODE_UP, "glitch ui.up"},
                                                       {SDL_SCANCODE_F1, "debug"},
                                                       {SDL_SCANCODE_GRAVE, "debug"},
                                                       {SDL_SCANCODE_RETURN, "ui.submit"},
                                                       {SDL_SCANCODE_KP_ENTER, "ui.submit"},
                                                       {SDL_SCANCODE_S, ""},
                                                       {SDL_SCANCODE_Q, ""},
                                                       {SDL_SCANCODE_F11, ""}};
  for (auto [code, actions] : keys) {
    send(key(SDL_KEYDOWN, code));
    EXPECT_EQ(held(), actions) << SDL_GetScancodeName(code);
    send(key(SDL_KEYUP, code));
    EXPECT_EQ(held(), "") << SDL_GetScancodeName(code);
  }
  const std::pair<SDL_GameControllerButton, const char*> buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, "launch ui.submit"},
      {SDL_CONTROLLER_BUTTON_B, "glitch"},
      {SDL_CONTROLLER_BUTTON_X, "glitch"},
      {SDL_CONTROLLER_BUTTON_START, "pause"},
      {SDL_CONTROLLER_BUTTON_BACK, "pause"},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left ui.left"},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right ui.right"},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "glitch ui.up"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "launch ui.down"},
      {SDL_CONTROLLER_BUTTON_Y, ""}};
  for (auto [b, actions] : buttons) {
    send(padButton(SDL_CONTROLLERBUTTONDOWN, b));
    EXPECT_EQ(held(), actions) << int(b);
    send(padButton(SDL_CONTROLLERBUTTONUP, b));
    EXPECT_EQ(held(), "") << int(b);
  }
}

TEST_F(InputMapperTest, AnActionStaysHeldWhileAnyOfItsSourcesHoldsIt) {
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_A));
  EXPECT_TRUE(input.down("left"));
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  EXPECT_FALSE(input.down("left")) << "already held: no second press";
  EXPECT_TRUE(input.down("ui.left"));
  send(key(SDL_KEYUP, SDL_SCANCODE_A));
  EXPECT_TRUE(input.held("left")) << "the arrow still holds it";
  EXPECT_FALSE(input.up("left"));
  input.beginFrame();
  send(key(SDL_KEYUP, SDL_SCANCODE_LEFT));
  EXPECT_FALSE(input.held("left"));
  EXPECT_TRUE(input.up("left"));
}

TEST_F(InputMapperTest, KeyRepeatIsNotAPress) {
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true));
  EXPECT_FALSE(input.down("launch"));
  EXPECT_TRUE(input.held("launch"));
}

TEST_F(InputMapperTest, ATapWithinOneFrameIsSeenAsDownAndUp) {
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_W));
  send(key(SDL_KEYUP, SDL_SCANCODE_W));
  EXPECT_TRUE(input.down("glitch"));
  EXPECT_TRUE(input.up("glitch"));
  EXPECT_FALSE(input.held("glitch"));
}

TEST_F(InputMapperTest, MousePressesThePointerInReferenceCoordinates) {
  input.beginFrame();
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 270, 480));
  EXPECT_TRUE(input.pointerWentDown());
  EXPECT_FLOAT_EQ(input.pointer().x, 540);
  EXPECT_FLOAT_EQ(input.pointer().y, 960);
  EXPECT_EQ(input.touches(), 0) << "a mouse is not a finger";
  input.beginFrame();
  send(mouseButton(SDL_MOUSEBUTTONUP, 10, 20));
  EXPECT_TRUE(input.pointerWentUp());
  EXPECT_FLOAT_EQ(input.pointer().x, 20);
  EXPECT_FLOAT_EQ(input.pointer().y, 40);
}

TEST_F(InputMapperTest, EmulatedEventsAreDroppedSoOnePressIsOnePress) {
  input.beginFrame();
  send(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  // What SDL would make up from that finger as a mouse press, and a finger made up from a mouse.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  send(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
  EXPECT_TRUE(input.pointerWentDown());
  EXPECT_EQ(input.touches(), 1);
  EXPECT_FLOAT_EQ(input.pointer().x, 540) << "the pointer stays on the real finger";
  input.beginFrame();
  send(mouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(input.pointerHeld()) << "the made-up release does not end the finger's press";
}

TEST_F(InputMapperTest, FingersCountAndTheFirstOneIsThePointer) {
  Letterbox wide(1920, 1080);  // view 608 wide from x 656
  input.beginFrame();
  mapper.handle(finger(SDL_FINGERDOWN, 1, (656.0f + 304.0f) / 1920.0f, 0.25f), input, wide);
  mapper.handle(finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f), input, wide);
  EXPECT_EQ(input.touches(), 2);
  EXPECT_NEAR(input.pointer().x, 540, 2);
  EXPECT_NEAR(input.pointer().y, 480, 2);
  input.beginFrame();
  mapper.handle(finger(SDL_FINGERUP, 2, 0.9f, 0.9f), input, wide);
  EXPECT_EQ(input.touches(), 1);
  EXPECT_TRUE(input.pointerHeld()) << "the second finger is not the pointer";
  mapper.handle(finger(SDL_FINGERUP, 1, 0.5f, 0.25f), input, wide);
  EXPECT_EQ(input.touches(), 0);
  EXPECT_TRUE(input.pointerWentUp());
}

TEST_F(InputMapperTest, GamepadButtonsAndStickSteer) {
  input.beginFrame();
  send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(input.down("launch"));
  send(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  EXPECT_FALSE(input.held("launch"));

  // The stick steers past half way and lets go only well back towards the middle.
  const std::pair<Sint16, bool> leftHeld[] = {{-8000, false}, {-20000, true}, {-14000, true}, {-9000, false}};
  for (auto [x, isHeld] : leftHeld) {
    send(stick(x));
    EXPECT_EQ(input.held("left"), isHeld) << x;
    EXPECT_FALSE(input.held("right")) << x;
  }
  send(stick(30000));
  EXPECT_TRUE(input.held("right"));
  EXPECT_TRUE(input.held("ui.right")) << "the stick moves a menu's selection too";
  send(stick(0));
  EXPECT_FALSE(input.held("right"));
  EXPECT_FALSE(input.held("ui.right"));

  SDL_Event down = stick(20000);
  down.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  send(down);
  EXPECT_TRUE(input.held("ui.down"));
  EXPECT_FALSE(input.held("launch")) << "pushing the stick down does not launch";
}

TEST_F(InputMapperTest, LosingTheFocusLetsGoOfEverything) {
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_D));
  send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
  send(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  input.beginFrame();
  mapper.releaseAll(input);
  EXPECT_FALSE(input.held("right"));
  EXPECT_TRUE(input.up("right")) << "the game sees the key let go";
  EXPECT_EQ(input.touches(), 0);
  EXPECT_TRUE(input.pointerWentUp());
  // Nothing is left over: releasing the key later changes nothing.
  input.beginFrame();
  send(key(SDL_KEYUP, SDL_SCANCODE_D));
  EXPECT_FALSE(input.up("right"));
}

// Keys the player bound in the options drive their actions in place of the defaults; the other aliases stay;
// a key or button name the devices do not have is named and skipped.
TEST_F(InputMapperTest, BoundKeysDriveTheirActions) {
  PlayerOptions o = defaults;
  ASSERT_TRUE(rebind(o, "launch", "S").ok());
  ASSERT_TRUE(rebind(o, "glitch", "Left Shift").ok());
  for (auto& [action, keys] : o.keys)
    if (action == "pause") keys.push_back("NoSuchKey");
  ActionMap map = input.actions();
  std::vector<ActionDef> defs = map.actions();
  defs[0].buttons.push_back("nosuchbutton");
  auto problems = mapper.configure(o, ActionMap(defs, map.rebindable()));
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "no gamepad button or stick direction is called \"nosuchbutton\" (for launch)");
  EXPECT_EQ(problems[1], "no key is called \"NoSuchKey\" (for pause)");
  const std::pair<SDL_Scancode, uint16_t> cases[] = {{SDL_SCANCODE_S, 1u << 0},
                                                     {SDL_SCANCODE_SPACE, 0},
                                                     {SDL_SCANCODE_DOWN, 1u << 0 | 1u << 7},
                                                     {SDL_SCANCODE_LSHIFT, 1u << 4},
                                                     {SDL_SCANCODE_W, 0},
                                                     {SDL_SCANCODE_UP, 1u << 4 | 1u << 6},
                                                     {SDL_SCANCODE_ESCAPE, 1u << 1 | 1u << 11},
                                                     {SDL_SCANCODE_F1, 1u << 5}};
  for (auto [code, bits] : cases) EXPECT_EQ(mapper.actionsFor(code), bits) << SDL_GetScancodeName(code);
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_S));
  EXPECT_TRUE(input.down("launch"));
}

TEST_F(InputMapperTest, GamepadsOffAreIgnored) {
  PlayerOptions o = defaults;
  o.gamepad = false;
  mapper.configure(o, input.actions());
  input.beginFrame();
  send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  send(stick(-30000));
  EXPECT_FALSE(input.held("launch"));
  EXPECT_FALSE(input.held("left"));
}

}  // namespace
}  // namespace bf

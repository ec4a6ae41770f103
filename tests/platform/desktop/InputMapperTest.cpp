// SPDX-License-Identifier: GPL-3.0-or-later
// SDL events into the input model: keys and their aliases, several sources for one key, the pointer from the
// mouse and from fingers (never both for one press), the touch count, and letting go when the focus is lost.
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

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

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
  void send(const SDL_Event& e) { mapper.handle(e, input, box); }
  Input input;
  InputMapper mapper;
  Letterbox box{540, 960};
};

// Keyboard keys and what they stand for; unlisted keys are not the game's.
TEST(InputKeys, KeyboardAndGamepadAliases) {
  const std::pair<SDL_Scancode, Key> keys[] = {
      {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_DOWN, Key::Space}, {SDL_SCANCODE_ESCAPE, Key::Escape},
      {SDL_SCANCODE_A, Key::A},         {SDL_SCANCODE_LEFT, Key::A},     {SDL_SCANCODE_D, Key::D},
      {SDL_SCANCODE_RIGHT, Key::D},     {SDL_SCANCODE_W, Key::W},        {SDL_SCANCODE_UP, Key::W},
      {SDL_SCANCODE_F1, Key::F1}};
  InputMapper mapper;
  for (auto [code, k] : keys) {
    auto got = mapper.keyFor(code);
    ASSERT_TRUE(got) << SDL_GetScancodeName(code);
    EXPECT_EQ(*got, k) << SDL_GetScancodeName(code);
  }
  for (auto code : {SDL_SCANCODE_S, SDL_SCANCODE_Q, SDL_SCANCODE_F11, SDL_SCANCODE_RETURN})
    EXPECT_FALSE(mapper.keyFor(code)) << SDL_GetScancodeName(code);

  const std::pair<SDL_GameControllerButton, Key> buttons[] = {{SDL_CONTROLLER_BUTTON_A, Key::Space},
                                                              {SDL_CONTROLLER_BUTTON_B, Key::W},
                                                              {SDL_CONTROLLER_BUTTON_X, Key::W},
                                                              {SDL_CONTROLLER_BUTTON_START, Key::Escape},
                                                              {SDL_CONTROLLER_BUTTON_BACK, Key::Escape},
                                                              {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::A},
                                                              {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::D},
                                                              {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::W},
                                                              {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Space}};
  for (auto [b, k] : buttons) {
    auto got = keyForGamepadButton(b);
    ASSERT_TRUE(got) << int(b);
    EXPECT_EQ(*got, k) << int(b);
  }
  EXPECT_FALSE(keyForGamepadButton(SDL_CONTROLLER_BUTTON_Y));
}

// The navigation keys the menus read, held beside the game key of the same key or button.
TEST(InputKeys, NavigationAliases) {
  const std::pair<SDL_Scancode, Key> keys[] = {{SDL_SCANCODE_UP, Key::Up},       {SDL_SCANCODE_DOWN, Key::Down},
                                               {SDL_SCANCODE_LEFT, Key::Left},   {SDL_SCANCODE_RIGHT, Key::Right},
                                               {SDL_SCANCODE_RETURN, Key::Enter}, {SDL_SCANCODE_KP_ENTER, Key::Enter}};
  for (auto [code, k] : keys) EXPECT_EQ(navKeyForScancode(code), k) << SDL_GetScancodeName(code);
  for (auto code : {SDL_SCANCODE_SPACE, SDL_SCANCODE_A, SDL_SCANCODE_W, SDL_SCANCODE_ESCAPE})
    EXPECT_FALSE(navKeyForScancode(code)) << SDL_GetScancodeName(code);
  const std::pair<SDL_GameControllerButton, Key> buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, Key::Enter},          {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right}};
  for (auto [b, k] : buttons) EXPECT_EQ(navKeyForGamepadButton(b), k) << int(b);
  EXPECT_FALSE(navKeyForGamepadButton(SDL_CONTROLLER_BUTTON_B));
}

TEST_F(InputMapperTest, AnArrowHoldsItsGameKeyAndItsNavigationKey) {
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  EXPECT_TRUE(input.getKeyDown(Key::A));
  EXPECT_TRUE(input.getKeyDown(Key::Left));
  send(key(SDL_KEYUP, SDL_SCANCODE_LEFT));
  EXPECT_FALSE(input.getKey(Key::A));
  EXPECT_FALSE(input.getKey(Key::Left));
  input.beginFrame();
  send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(input.getKeyDown(Key::Space)) << "the pad's A still launches";
  EXPECT_TRUE(input.getKeyDown(Key::Enter));
}

TEST_F(InputMapperTest, AKeyStaysHeldWhileAnyOfItsSourcesHoldsIt) {
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_A));
  EXPECT_TRUE(input.getKeyDown(Key::A));
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  EXPECT_FALSE(input.getKeyDown(Key::A)) << "already held: no second press";
  send(key(SDL_KEYUP, SDL_SCANCODE_A));
  EXPECT_TRUE(input.getKey(Key::A)) << "the arrow still holds it";
  EXPECT_FALSE(input.getKeyUp(Key::A));
  input.beginFrame();
  send(key(SDL_KEYUP, SDL_SCANCODE_LEFT));
  EXPECT_FALSE(input.getKey(Key::A));
  EXPECT_TRUE(input.getKeyUp(Key::A));
}

TEST_F(InputMapperTest, KeyRepeatIsNotAPress) {
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true));
  EXPECT_FALSE(input.getKeyDown(Key::Space));
  EXPECT_TRUE(input.getKey(Key::Space));
}

TEST_F(InputMapperTest, ATapWithinOneFrameIsSeenAsDownAndUp) {
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_W));
  send(key(SDL_KEYUP, SDL_SCANCODE_W));
  EXPECT_TRUE(input.getKeyDown(Key::W));
  EXPECT_TRUE(input.getKeyUp(Key::W));
  EXPECT_FALSE(input.getKey(Key::W));
}

TEST_F(InputMapperTest, MousePressesThePointerInReferenceCoordinates) {
  input.beginFrame();
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 270, 480));
  EXPECT_TRUE(input.mouseButtonDown());
  EXPECT_FLOAT_EQ(input.pointer().x, 540);
  EXPECT_FLOAT_EQ(input.pointer().y, 960);
  EXPECT_EQ(input.touchCount(), 0) << "a mouse is not a finger";
  input.beginFrame();
  send(mouseButton(SDL_MOUSEBUTTONUP, 10, 20));
  EXPECT_TRUE(input.mouseButtonUp());
  EXPECT_FLOAT_EQ(input.pointer().x, 20);
  EXPECT_FLOAT_EQ(input.pointer().y, 40);
}

TEST_F(InputMapperTest, EmulatedEventsAreDroppedSoOnePressIsOnePress) {
  input.beginFrame();
  send(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  // What SDL would make up from that finger as a mouse press, and a finger made up from a mouse.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  send(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
  EXPECT_TRUE(input.mouseButtonDown());
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_FLOAT_EQ(input.pointer().x, 540) << "the pointer stays on the real finger";
  input.beginFrame();
  send(mouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(input.mouseButtonHeld()) << "the made-up release does not end the finger's press";
}

TEST_F(InputMapperTest, FingersCountAndTheFirstOneIsThePointer) {
  Letterbox wide(1920, 1080);  // view 608 wide from x 656
  input.beginFrame();
  mapper.handle(finger(SDL_FINGERDOWN, 1, (656.0f + 304.0f) / 1920.0f, 0.25f), input, wide);
  mapper.handle(finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f), input, wide);
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_NEAR(input.pointer().x, 540, 2);
  EXPECT_NEAR(input.pointer().y, 480, 2);
  input.beginFrame();
  mapper.handle(finger(SDL_FINGERUP, 2, 0.9f, 0.9f), input, wide);
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_TRUE(input.mouseButtonHeld()) << "the second finger is not the pointer";
  mapper.handle(finger(SDL_FINGERUP, 1, 0.5f, 0.25f), input, wide);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_TRUE(input.mouseButtonUp());
}

TEST_F(InputMapperTest, GamepadButtonsAndStickSteer) {
  input.beginFrame();
  send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(input.getKeyDown(Key::Space));
  send(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  EXPECT_FALSE(input.getKey(Key::Space));

  // The stick steers past half way and lets go only well back towards the middle.
  const std::pair<Sint16, bool> leftHeld[] = {{-8000, false}, {-20000, true}, {-14000, true}, {-9000, false}};
  for (auto [x, held] : leftHeld) {
    send(stick(x));
    EXPECT_EQ(input.getKey(Key::A), held) << x;
    EXPECT_FALSE(input.getKey(Key::D)) << x;
  }
  send(stick(30000));
  EXPECT_TRUE(input.getKey(Key::D));
  EXPECT_TRUE(input.getKey(Key::Right)) << "the stick moves a menu's selection too";
  send(stick(0));
  EXPECT_FALSE(input.getKey(Key::D));
  EXPECT_FALSE(input.getKey(Key::Right));

  SDL_Event down = stick(20000);
  down.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  send(down);
  EXPECT_TRUE(input.getKey(Key::Down));
  EXPECT_FALSE(input.getKey(Key::Space)) << "pushing the stick down does not launch";
}

TEST_F(InputMapperTest, LosingTheFocusLetsGoOfEverything) {
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_D));
  send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
  send(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  input.beginFrame();
  mapper.releaseAll(input);
  EXPECT_FALSE(input.getKey(Key::D));
  EXPECT_TRUE(input.getKeyUp(Key::D)) << "the game sees the key let go";
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_TRUE(input.mouseButtonUp());
  // Nothing is left over: releasing the key later changes nothing.
  input.beginFrame();
  send(key(SDL_KEYUP, SDL_SCANCODE_D));
  EXPECT_FALSE(input.getKeyUp(Key::D));
}

// Keys the player bound in the options drive their actions in place of the defaults; the other aliases stay;
// a key name the keyboard does not have is named and skipped.
TEST_F(InputMapperTest, BoundKeysDriveTheirActions) {
  PlayerOptions o;
  ASSERT_TRUE(rebind(o, Action::Launch, "S").ok());
  ASSERT_TRUE(rebind(o, Action::Glitch, "Left Shift").ok());
  o.keys[size_t(Action::Pause)].push_back("NoSuchKey");
  auto problems = mapper.configure(o);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "no key is called \"NoSuchKey\" (for pause)");
  const std::pair<SDL_Scancode, std::optional<Key>> cases[] = {
      {SDL_SCANCODE_S, Key::Space},     {SDL_SCANCODE_SPACE, std::nullopt}, {SDL_SCANCODE_DOWN, Key::Space},
      {SDL_SCANCODE_LSHIFT, Key::W},    {SDL_SCANCODE_W, std::nullopt},     {SDL_SCANCODE_UP, Key::W},
      {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_F1, Key::F1}};
  for (auto [code, k] : cases) EXPECT_EQ(mapper.keyFor(code), k) << SDL_GetScancodeName(code);
  input.beginFrame();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_S));
  EXPECT_TRUE(input.getKeyDown(Key::Space));
}

TEST_F(InputMapperTest, GamepadsOffAreIgnored) {
  PlayerOptions o;
  o.gamepad = false;
  mapper.configure(o);
  input.beginFrame();
  send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  send(stick(-30000));
  EXPECT_FALSE(input.getKey(Key::Space));
  EXPECT_FALSE(input.getKey(Key::A));
}

}  // namespace
}  // namespace bf

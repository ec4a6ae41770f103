// SPDX-License-Identifier: GPL-3.0-or-later
// A gamepad drives the player through the desktop's input mapping, as a player holds it: A launches, the left
// stick steers, Start pauses and resumes.
#include <gtest/gtest.h>

#include <vector>

#include "PlayFixture.h"
#include "platform/desktop/InputMapper.h"
#include "platform/physics/Body.h"
#include "player/Player.h"

namespace bf::test {
namespace {

SDL_Event padButton(Uint32 type, SDL_GameControllerButton b) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = Uint8(b);
  return e;
}

SDL_Event stick(Sint16 x) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = x;
  return e;
}

class GamepadPlay : public PlayFixture {
 protected:
  // One frame whose input is what the pad said, as the desktop session gives it.
  void frameWith(const std::vector<SDL_Event>& events, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine->input().beginFrame();
      if (i == 0)
        for (const SDL_Event& e : events) mapper.handle(e, engine->input(), box);
      engine->frame();
    }
  }
  void press(SDL_GameControllerButton b) {
    frameWith({padButton(SDL_CONTROLLERBUTTONDOWN, b)}, 3);
    frameWith({padButton(SDL_CONTROLLERBUTTONUP, b)});
  }
  InputMapper mapper;
  Letterbox box{540, 960};
};

TEST_F(GamepadPlay, APadLaunchesSteersAndPauses) {
  toIdle();
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(player().curState, "PlayerFalling_State");

  const float before = body().velocity().x;
  frameWith({stick(-30000)}, 20);
  EXPECT_LT(body().velocity().x, before - 1) << "the stick held left pushes the shape left";
  frameWith({stick(0)});

  press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(player().curState, "PlayerPause_State");
  press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(player().curState, "PlayerFalling_State");
}

}  // namespace
}  // namespace bf::test

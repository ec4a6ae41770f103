// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A play fixture: tests/fixtures/player/shaft.json (the game's own player, display and pause templates, two
// walls and a breakable of health 3), loaded and run to its first frame, with helpers to press keys, run
// frames and read what was played.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Input.h"

namespace bf {
class Body;
class HUD;
class Player;
class PlayerStats;
class SoundManager;
}  // namespace bf

namespace bf::test {

class PlayFixture : public EngineFixture {
 protected:
  void SetUp() override;
  // Loads the fixture and runs its first frame (SetUp does it; a test that must set statics or files first
  // derives a fixture whose SetUp does not, and calls this itself).
  void load();

  Player& player();
  PlayerStats& stats();
  Body& body();
  HUD& hud();

  // One frame of 1/60 s with fresh key edges; keys set with hold() stay held.
  void tick(int frames = 1);
  // Runs frames until one more physics step has been taken.
  void step();
  // Runs whole frames for this long.
  void run(float seconds);
  void hold(Key k, bool held) { held_[size_t(k)] = held; }
  // The key goes down in the next frame, frames run until a physics step has seen the press, and it comes up
  // in one more frame.
  void tap(Key k);

  // From Cinematic straight to Idle, as the end of the opening does.
  void toIdle();
  // Idle, then a launch by Space.
  void launch();

  // Clip names the effects player played (one-shots) since the last call, in order.
  std::vector<std::string> effects();
  // The clip name of effect number `n` in the fixture's list.
  std::string effect(int n);
  std::string music(int n);
  // Every sound event since the last call to sounds() or effects().
  std::vector<SoundEvent> sounds();

  // Info lines logged since the last call, in order.
  std::vector<std::string> infoLines();

 private:
  void applyKeys();
  bool held_[size_t(Key::Count)] = {};
};

}  // namespace bf::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayFixture.h"

#include "attributes/PlayerStats.h"
#include "attributes/SoundManager.h"
#include "platform/physics/Body.h"
#include "player/Player.h"
#include "screens/HUD.h"

namespace bf::test {

void PlayFixture::SetUp() {
  load();
}

void PlayFixture::load() {
  engine->log().setConsole(false);
  loadFixture("player/shaft.json");
}

Player& PlayFixture::player() {
  return *engine->findFirst<Player>(true);
}
PlayerStats& PlayFixture::stats() {
  return *player().stats;
}
Body& PlayFixture::body() {
  return *player().body();
}
HUD& PlayFixture::hud() {
  return *engine->findFirst<HUD>(true);
}

void PlayFixture::applyKeys() {
  Input& in = engine->input();
  in.beginFrame();
  // Every key is rewritten each frame, so one set directly on the input lasts only until the next
  // tick.
  for (size_t k = 0; k < size_t(Key::Count); ++k) in.setKey(Key(k), held_[k]);
}

void PlayFixture::tick(int frames) {
  for (int i = 0; i < frames; ++i) {
    applyKeys();
    engine->frame();
  }
}

void PlayFixture::step() {
  uint64_t before = engine->time().physicsStepCount();
  // A frame may take no physics step; the guard ends the wait if none ever comes.
  for (int guard = 0; guard < 100000 && engine->time().physicsStepCount() == before; ++guard) tick();
}

void PlayFixture::run(float seconds) {
  // Rounds to the nearest frame: 2.85 s gives 171.
  tick(int(seconds * 60 + 0.5f));
}

void PlayFixture::tap(Key k) {
  const uint64_t before = engine->time().physicsStepCount();
  hold(k, true);
  tick();
  hold(k, false);
  // Skipped if the press frame already took a step.
  if (engine->time().physicsStepCount() == before) step();
  tick();
}

void PlayFixture::toIdle() {
  player().EnterNewState(kIdle);
}

void PlayFixture::launch() {
  toIdle();
  tap(Key::Space);
}

std::vector<SoundEvent> PlayFixture::sounds() {
  return engine->system<AudioSystem>().takeRecord();
}

std::vector<std::string> PlayFixture::effects() {
  std::vector<std::string> out;
  // Draining here also discards music and other sounds.
  for (auto& e : sounds())
    if (e.source == "GameManagers/SFXManager" && e.how == SoundHow::OneShot) out.push_back(e.clip);
  return out;
}

std::string PlayFixture::effect(int n) {
  return obj("GameManagers/SFXManager").getComponent<SoundManager>()->clips.at(size_t(n)).name();
}

std::string PlayFixture::music(int n) {
  return obj("GameManagers/MusicManager").getComponent<SoundManager>()->clips.at(size_t(n)).name();
}

std::vector<std::string> PlayFixture::infoLines() {
  std::vector<std::string> out;
  for (auto& l : engine->log().take())
    if (l.level == LogLevel::Info) out.push_back(l.text);
  return out;
}

}  // namespace bf::test

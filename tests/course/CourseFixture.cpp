// SPDX-License-Identifier: GPL-3.0-or-later
#include "CourseFixture.h"

#include "course/Checkpoint.h"
#include "course/CheckpointManager.h"
#include "course/LevelManager.h"
#include "platform/audio/AudioSystem.h"
#include "player/Player.h"

namespace bf::test {

CourseFixture::CourseFixture() : EngineFixture("course/assets") {}

void CourseFixture::SetUp() {
  Status s = engine->loadSceneNow("Game");
  ASSERT_TRUE(s.ok()) << s.error();
  frames(3);
}

Player& CourseFixture::runner() {
  return *obj("Runner").getComponent<Player>();
}
LevelManager& CourseFixture::levels() {
  return *engine->findFirst<LevelManager>(true);
}
CheckpointManager& CourseFixture::checkpoints() {
  return *engine->findFirst<CheckpointManager>(true);
}
int CourseFixture::curLevel() {
  return levels().level();
}

std::vector<std::string> CourseFixture::sections() {
  std::vector<std::string> out;
  for (auto& s : engine->scenes())
    if (!s->keptAcrossLoads && s->name != "Game") out.push_back(s->name);
  return out;
}

std::vector<int> CourseFixture::registered() {
  std::vector<int> out;
  for (auto& c : checkpoints().checkpointLocs) out.push_back(c ? c->checkpointIndex : 0);
  return out;
}

void CourseFixture::pass(const std::string& path) {
  Object& r = obj("Runner");
  r.setPosition(obj(path).position());
  stepOnce();
  r.setPosition({40, r.position().y, 0});
  stepOnce();
  frames(2);
}

CourseFixture::Played CourseFixture::played() {
  Played p;
  for (auto& ev : engine->system<AudioSystem>().takeRecord()) {
    if (ev.source == "GameManagers/MusicManager" && ev.how == SoundHow::Play) p.music.push_back(ev.clip);
    if (ev.source == "GameManagers/SFXManager" && ev.how == SoundHow::OneShot) p.effects.push_back(ev.clip);
  }
  return p;
}

}  // namespace bf::test

#include "progression/ReplayCommand.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/InputReplay.h"
#include "player/Player.h"
#include "progression/RunRecorder.h"

namespace bf {

Status startReplay(Engine& engine, const InputRecording& r) {
  Status s = RunRecorder::restoreSaves(engine, r);
  if (!s) return Status::fail("its save files cannot be set up: " + s.error());
  const std::string scene = r.value("scene").empty() ? "Play" : r.value("scene");
  if (!engine.sceneExists(scene)) return Status::fail("it was played on \"" + scene + "\", which this game has not");
  engine.system<InputReplay>().play(r);
  return engine.loadSceneNow(scene);
}

int finishReplayHeadless(Engine& engine, const std::string& file, std::ostream& out) {
  auto& replay = engine.system<InputReplay>();
  const InputRecording& r = replay.played();
  while (!replay.finished()) engine.frame(replay.playNext(0));
  // A run that ended between frames (a scenario loading another scene) ends here, after its last frame.
  if (replay.reached().empty())
    if (auto* recorder = engine.findFirst<RunRecorder>()) recorder->LeaveRun();
  auto reached = [&](const char* name) {
    auto it = replay.reached().find(name);
    return it == replay.reached().end() ? std::string() : it->second;
  };
  Player* player = engine.findFirst<Player>();
  // A run left mid-way has no recorded end: it is played to its last frame and nothing is compared.
  bool same = r.value("score").empty() ||
              (r.value("score") == reached("score") && r.value("state") == reached("state"));
  nlohmann::json report{{"replay", file},
                        {"frames", replay.framesPlayed()},
                        {"score", reached("score")},
                        {"state", reached("state")},
                        {"playerState", player ? player->curState : ""},
                        {"recordedScore", r.value("score")},
                        {"recordedState", r.value("state")},
                        {"same", same}};
  out << report.dump() << "\n";
  return same ? 0 : 1;
}

}  // namespace bf

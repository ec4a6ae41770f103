// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/ReplayCommand.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/core/InputReplay.h"
#include "player/Player.h"
#include "progression/CharacterChoices.h"
#include "progression/ChoiceData.h"
#include "run/DailyRun.h"
#include "run/RunRecorder.h"

namespace bf {

namespace {

// The chosen character the run was played with; a recording without one keeps the engine's as it stands, and
// so does one with a value the character file could not hold (ChoiceData.h), checked before any is taken.
Status restoreChoices(Engine& engine, const InputRecording& r) {
  if (r.value("choices").empty()) return {};
  nlohmann::json choices = nlohmann::json::parse(r.value("choices"), nullptr, false);
  if (!choices.is_object()) return Status::fail("its chosen character is damaged");
  for (const auto& [field, value] : choices.items())
    for (const SaveMember& m : saveClassOf<ChoiceData>().members)
      if (m.name == field && value.is_number())
        if (std::string why = rangeProblem(m, value.get<double>()); !why.empty())
          return Status::fail("its chosen character is damaged: " + why);
  CharacterChoices& chosen = CharacterChoices::of(engine);
  const CharacterChoices before = chosen;
  for (const auto& [field, value] : choices.items())
    if (!setCharacterChoice(chosen, field, value)) {
      chosen = before;
      return Status::fail("its chosen character's " + shownText(field) + " is damaged");
    }
  return {};
}

}  // namespace

Status startDailyOf(Engine& engine, const InputRecording& r) {
  const std::string day = r.value("daily");
  if (day.empty()) return {};
  int y = 0;
  unsigned m = 0, d = 0;
  char tail = 0;
  std::chrono::year_month_day date{};
  if (std::sscanf(day.c_str(), "%d-%u-%u%c", &y, &m, &d, &tail) == 3)
    date = std::chrono::year_month_day{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
  if (!date.ok() || DailyRun::keyFor(date) != day)
    return Status::fail("its daily run's day \"" + day + "\" is damaged");
  engine.system<DailyRun>().startOn(date);
  return {};
}

Status startReplay(Engine& engine, const InputRecording& r) {
  Status s = RunRecorder::restoreSaves(engine, r);
  if (!s) return Status::fail("its save files cannot be set up: " + s.error());
  const std::string scene = r.value("scene").empty() ? "Play" : r.value("scene");
  if (!engine.sceneExists(scene))
    return Status::fail("it was played on \"" + scene + "\", which this game has not");
  if (s = restoreChoices(engine, r); !s) return s;
  if (s = startDailyOf(engine, r); !s) return s;
  engine.system<InputReplay>().play(r);
  return engine.loadSceneNow(scene);
}

int finishReplayHeadless(Engine& engine, const std::string& file, std::ostream& out) {
  auto& replay = engine.system<InputReplay>();
  const InputRecording& r = replay.played();
  // Ends at once when the run took the replay as over before its first frame (nothing left to play).
  while (replay.playing() && !replay.finished()) engine.frame(replay.playNext(0));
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

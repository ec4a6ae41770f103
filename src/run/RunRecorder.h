// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One per play scene, first in it: starts each run from a seed of its own and records its input
// (InputReplay), and keeps the recording when the run ends (the last death's menu, or leaving the scene) in
// the data folder's "Replays": the last 20 runs as "run-NNNNNN.bfr" and the best one as "best.bfr". The
// recording holds the save files the run started with ("prog.data", "char.data": the upgrade levels and the
// character), the build and the assets' content hash it was played with ("build", "assets": BuildInfo.h;
// older files have neither), and at its end the run's points and its fingerprint (RunFingerprint.h), which a
// replay must reach again. While a replay plays, it takes the replay's seed and records nothing. A run the
// player leaves before its end (the pause menu's main menu, quitting) is kept as it was left: being first in
// the scene, the recorder goes before the player does. It hears of the run through its events
// (player/RunEvents.h): the player, the deaths and the run's end.
//
// It also keeps what watching the end of the run again needs: the recording once the run is over, where the
// final death came and where play stood a few seconds before it (frames played, game time).
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/InputRecording.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Signal.h"

namespace bf {

class Player;

class RunRecorder : public Component {
 public:
  static constexpr int kKeptRuns = 20;
  // Game time of where play stood kept for watching the end again: the stretch watched and the death's wait.
  double KeptSeconds = 12;

  // Ends the recording and keeps it, with the run's end as it stands now; nothing when no recording runs.
  // While a replay plays, notes that end on the replay instead.
  void EndRun();
  // The same with the end as the last frame left it: for a run that stops because its scene is left (then the
  // player is being taken down) or, in a replay, after the last recorded frame.
  void LeaveRun();
  static std::string folderPath(Engine& engine);
  // The kept runs' files in `engine`'s data folder, the newest first.
  static std::vector<std::string> keptRuns(Engine& engine);
  // Writes the save files a recording started with into `engine`'s data folder (a replay's own).
  static Status restoreSaves(Engine& engine, const InputRecording& r);

  // The finished run's recording, being kept or played; nullptr while the run goes on or when nothing records
  // it.
  const InputRecording* finishedRun() const;
  // The stretch of the finished run ending in its final death: `fromFrame` frames of the recording are played
  // before it, and it starts at game time `fromTime`, `seconds` before the death at `deathTime` (or where the
  // run started, for a shorter run). Empty while the run goes on, when nothing records it, or with no death.
  struct FinalStretch {
    size_t fromFrame = 0;
    double fromTime = 0, deathTime = 0;
  };
  std::optional<FinalStretch> finalStretch(double seconds) const;

  void onCreate() override;
  void onFrame() override;
  void onRemoved() override;
  static void describe(Describe<RunRecorder>& d);

 private:
  void finish(std::map<std::string, std::string> end);
  size_t framesSoFar() const;
  void noteWhereItStands();
  std::map<std::string, std::string> endNow();
  // The run's end as the latest frame left it.
  std::map<std::string, std::string> lastFrameEnd_;
  // Held from the run's start: leaving the scene, the player is no longer found but its end is still told.
  Ref<Player> player_;
  bool finished_ = false;
  // Frames played and game time at each frame that moved the clock on, the last KeptSeconds of them.
  std::deque<std::pair<size_t, double>> times_;
  std::optional<std::pair<size_t, double>> death_;  // the last death's frame and game time
  // Whether the player ever left the start (the opening and the hang before the launch). A run quit before
  // that is not kept: it holds nothing worth watching and would push a real run out of the last ones kept.
  bool launched() const;
  ScopedConnection events_[3];
};

}  // namespace bf

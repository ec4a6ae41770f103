// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One per play scene: watching the last seconds before the run's final death again, from the run's recording,
// in slow motion. Watch (the end-of-run menu's WATCH AGAIN button) plays the recording quietly in an engine
// of its own (RunRewind) up to `Seconds` of game time before the death, as fast as it goes a few hundred
// frames at a time ("Rewinding"), then shows that engine's picture, the run's own HUD included, at
// `SlowMotion` speed until `SecondsAfterDeath` past the death. Meanwhile the window shows the canvas
// `ReplayCanvas` (the SKIP button, the time left) over it and the run-end screen is put away; when the
// stretch ends or Skip is pressed, the run-end screen comes back as it was left, its animation started again.
//
// A run shorter than `Seconds` is watched from its start. Without a recording, a death or an engine to play
// it in, the end-of-run menu's WATCH AGAIN button is put away and the reason logged. The real run's state,
// saves, services and statistics are never touched: the replayed run has a data folder and statics of its
// own.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Signal.h"

namespace bf {

class RunRecorder;
class RunRewind;
class Text;

class DeathReplay : public Component {
 public:
  float Seconds = 5;            // of game time before the final death
  float SecondsAfterDeath = 1;  // of game time after it, to see the crash
  float SlowMotion = 0.5f;      // game seconds shown per real second
  Ref<Object> ReplayCanvas;     // shown while watching
  Ref<Object> DeathCanvas;      // the run-end screen, put away while watching
  Ref<Text> TimeLeftText;

  // Read by the scenario driver and the tests.
  bool Playing = false;    // a death replay is on screen (rewinding or playing)
  bool Rewinding = false;  // still getting to the stretch's start
  float TimeLeft = 0;      // real seconds of watching left

  // As the run ends: the end-of-run menu's WATCH AGAIN is put away if the run's end cannot be watched.
  void Offer();
  void Watch();
  void Skip();

  void onCreate() override;
  void onFrame() override;
  void onRemoved() override;
  static void describe(Describe<DeathReplay>& d);

  // Recorded frames played per game frame while rewinding: a long run gets there in well under a second
  // without the window stopping answering.
  static constexpr size_t kRewindFramesPerFrame = 400;

 private:
  // The run's recorder when its end can be watched again; otherwise nullptr, the reason logged and the menu's
  // button put away.
  RunRecorder* watchable();
  // Back to the run-end screen; `why` goes to the log.
  void finish(const char* why);
  void refuse(const std::string& why);
  void showTimeLeft();

  ScopedConnection ended_;
  std::unique_ptr<RunRewind> rewind_;
  size_t fromFrame_ = 0;
  double fromTime_ = 0, endTime_ = 0;
  double owed_ = 0;  // game time the replay is behind the slow-motion clock
};

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `bitfall --replay FILE`: a recorded run played again in an engine of its own, on a data folder of its own
// (so watching a run never banks its points twice nor touches the player's saves).
#include <ostream>
#include <string>

#include "platform/core/InputRecording.h"
#include "platform/core/Result.h"

namespace bf {

class Engine;

// Puts the recording's save files in the engine's data folder, takes its chosen character and the day of a
// daily run, starts playing it and loads its scene now.
Status startReplay(Engine& engine, const InputRecording& r);
// A daily run's course draws come from its day: the run of the recording's day starts with the next scene
// change. Nothing for a recording of no daily run; an error for a day that is not a date.
Status startDailyOf(Engine& engine, const InputRecording& r);
// Plays the rest of the recording without a window and prints one JSON object: the file, the frames played,
// the score and state reached beside the recorded ones, and "same". Gives 0 when the run ended as recorded, 1
// when not.
int finishReplayHeadless(Engine& engine, const std::string& file, std::ostream& out);

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/ReplaysList.h"

#include <fmt/core.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/InputRecording.h"
#include "platform/core/Translation.h"
#include "platform/ui/Text.h"
#include "run/GhostChoice.h"
#include "run/RunRecorder.h"

namespace bf {

namespace {

std::string rowOf(const std::string& file, const Result<InputRecording>& run) {
  const std::string name = std::filesystem::path(file).stem().string();
  if (!run) return trFormat("{}  cannot be read", name);
  const std::string score = run.value().value("score").empty() ? "0" : run.value().value("score");
  const std::string day = run.value().value("daily");
  return day.empty() ? trFormat("{}  {} PTS", name, score)
                     : trFormat("{}  {} PTS  DAILY {}", name, score, day);
}

}  // namespace

void ReplaysList::Open() {
  std::vector<std::string> kept = RunRecorder::keptRuns(engine());
  Files.clear();
  for (size_t i = 0; i < Rows.size(); ++i) {
    const bool shown = i < kept.size();
    Result<InputRecording> run = Error{""};
    if (shown) {
      Files.push_back(kept[i]);
      run = readRecordingFile(kept[i]);
    }
    if (Rows[i]) {
      Rows[i]->object().setActive(shown);
      if (shown) Rows[i]->SetText(std::string_view(rowOf(kept[i], run)));
    }
    if (i < Buttons.size() && Buttons[i]) Buttons[i]->setActive(shown && run.ok());
  }
  if (Message)
    Message->SetText(std::string_view(kept.empty() ? tr("> no run kept yet: play one first")
                                                   : tr("> retry a course against your own run")));
  if (Frame) Frame->setActive(true);
}

void ReplaysList::Close() {
  if (Frame) Frame->setActive(false);
}

void ReplaysList::RetryCourse(int row) {
  if (row < 0 || size_t(row) >= Files.size()) {
    engine().log().error(fmt::format("[replays] no row {} to retry", row));
    return;
  }
  const std::string& file = Files[size_t(row)];
  auto run = readRecordingFile(file);
  Status s = run ? engine().system<GhostChoice>().retryCourse({tr("YOU"), file, std::move(run.value())})
                 : Status::fail(run.error());
  if (!s) {
    engine().log().warning("[replays] the course cannot be retried: " + s.error());
    if (Message) Message->SetText(std::string_view(tr("> that run's course cannot be retried: see the log")));
  }
}

void ReplaysList::describe(Describe<ReplaysList>& d) {
  d.field("Frame", &ReplaysList::Frame)
      .field("Rows", &ReplaysList::Rows)
      .field("Buttons", &ReplaysList::Buttons)
      .field("Message", &ReplaysList::Message)
      .field("Files", &ReplaysList::Files);
  d.op("Open", &ReplaysList::Open)
      .op("Close", &ReplaysList::Close)
      .op("RetryCourse", &ReplaysList::RetryCourse);
}

BF_COMPONENT(ReplaysList)

}  // namespace bf

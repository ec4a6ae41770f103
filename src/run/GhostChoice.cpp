// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/GhostChoice.h"

#include <filesystem>

#include "platform/core/AtomicFile.h"
#include "player/RunEvents.h"
#include "run/DailyRun.h"
#include "run/ReplayCommand.h"
#include "run/RunRecorder.h"

namespace bf {

namespace {

int scoreOf(const InputRecording& r) {
  try {
    return std::stoi(r.value("score"));
  } catch (const std::exception&) {
    return -1;
  }
}

std::string courseOf(const InputRecording& r) {
  const std::string day = r.value("daily");
  return day.empty() ? "the course of seed " + std::to_string(r.seed) : "the daily run of " + day;
}

// Each kept daily run that beats the day's best becomes it; the best of other days go, as no run races them.
void keepDailyBest(Engine& engine, RunEvents& events) {
  (void)events.kept.connect([&engine](const InputRecording& run) {
    const std::string day = run.value("daily");
    if (day.empty()) return;
    const std::string path = GhostChoice::dailyBestPath(engine, day);
    if (auto best = readRecordingFile(path); best && scoreOf(best.value()) >= scoreOf(run)) return;
    if (Status s = replaceFile(path, encodeRecording(run)); !s) {
      engine.log().error("[ghost] could not keep the day's best run as " + path + ": " + s.error());
      return;
    }
    std::error_code ec;
    const std::string name = std::filesystem::path(path).filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(RunRecorder::folderPath(engine), ec)) {
      const std::string other = entry.path().filename().string();
      if (other.starts_with("daily-") && other.ends_with(".bfr") && other != name)
        std::filesystem::remove(entry.path(), ec);
    }
  });
}

}  // namespace

BF_RUN_LISTENER(keepDailyBest)

std::string GhostChoice::dailyBestPath(Engine& engine, const std::string& day) {
  return RunRecorder::folderPath(engine) + "/daily-" + day + ".bfr";
}

Status GhostChoice::retryCourse(GhostRun ghost) {
  const InputRecording& r = ghost.run;
  const std::string scene = r.value("scene").empty() ? "Play" : r.value("scene");
  if (!engine_.sceneExists(scene))
    return Status::fail(ghost.from + " was played on \"" + scene + "\", which this game has not");
  if (r.value("daily").empty()) {
    if (DailyRun* daily = engine_.findSystem<DailyRun>()) daily->end();
  } else if (Status s = startDailyOf(engine_, r); !s) {
    return Status::fail(ghost.from + ": " + s.error());
  }
  engine_.log().info("[ghost] retrying " + courseOf(r) + " against " + ghost.from);
  pending_ = std::move(ghost);
  engine_.loadScene(scene);
  return {};
}

std::optional<uint64_t> GhostChoice::startRun() {
  racing_ = std::move(pending_);
  pending_.reset();
  if (!racing_) return std::nullopt;
  return racing_->run.seed;
}

const GhostRun* GhostChoice::leader(const std::string& day) const {
  return leader_ && leaderDay_ == day ? &*leader_ : nullptr;
}

void GhostChoice::setLeader(const std::string& day, GhostRun ghost) {
  leaderDay_ = day;
  leader_ = std::move(ghost);
}

Status fitsCourse(const InputRecording& ghost, const InputRecording& live) {
  const std::string day = live.value("daily");
  const bool same =
      day.empty() ? ghost.value("daily").empty() && ghost.seed == live.seed : ghost.value("daily") == day;
  if (same) return {};
  return Status::fail("it was played on " + courseOf(ghost) + ", and this run is on " + courseOf(live));
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/RunRecorder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "attributes/PointsSystem.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/BuildInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/InputReplay.h"
#include "player/Player.h"
#include "player/RunEvents.h"
#include "player/StateNames.h"
#include "progression/CharacterChoices.h"
#include "progression/SaveSystem.h"
#include "run/DailyRun.h"
#include "run/GhostChoice.h"
#include "run/RunFingerprint.h"

namespace bf {
namespace {

// The recording's value name for each save file a run starts from.
struct SaveEntry {
  const char* value;
  std::string (*path)(Engine&);
};
const std::array<SaveEntry, 2> kSaves{
    {{"prog.data", &SaveSystem::progressionPath}, {"char.data", &SaveSystem::choicePath}}};

std::string hexOf(const uint8_t* p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) s += {digits[p[i] >> 4], digits[p[i] & 15]};
  return s;
}

bool bytesOfHex(const std::string& s, std::vector<uint8_t>& out) {
  auto nibble = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  if (s.size() % 2) return false;
  for (size_t i = 0; i < s.size(); i += 2) {
    int hi = nibble(s[i]), lo = nibble(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(uint8_t(hi << 4 | lo));
  }
  return true;
}

// Run files are "run-" and a number of six to nine digits, ".bfr"; anything else in the folder is not the
// game's and is left alone.
constexpr uint64_t kLastRunNumber = 999'999'999;

std::string runFileName(uint64_t n) {
  char name[32];
  std::snprintf(name, sizeof name, "run-%06llu.bfr", static_cast<unsigned long long>(n));
  return name;
}

// The numbers of the run files kept in `folder`, lowest first.
std::vector<uint64_t> keptRunNumbers(const std::string& folder) {
  std::vector<uint64_t> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("run-") || !name.ends_with(".bfr")) continue;
    const std::string_view digits = std::string_view(name).substr(4, name.size() - 8);
    uint64_t n = 0;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (err == std::errc() && end == digits.data() + digits.size() && digits.size() >= 6 &&
        digits.size() <= 9 && runFileName(n) == name)
      out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

int scoreOf(const InputRecording& r) {
  try {
    return std::stoi(r.value("score"));
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

std::string RunRecorder::folderPath(Engine& engine) {
  return engine.app().dataFolder() + "/Replays";
}

std::vector<std::string> RunRecorder::keptRuns(Engine& engine) {
  const std::string folder = folderPath(engine);
  std::vector<std::string> out;
  const std::vector<uint64_t> runs = keptRunNumbers(folder);
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) out.push_back(folder + "/" + runFileName(*it));
  return out;
}

Status RunRecorder::restoreSaves(Engine& engine, const InputRecording& r) {
  for (const SaveEntry& e : kSaves) {
    if (!r.values.count(e.value)) continue;
    std::vector<uint8_t> bytes;
    if (!bytesOfHex(r.value(e.value), bytes))
      return Status::fail(std::string("its ") + e.value + " is damaged");
    Status s = ensureFolder(SaveSystem::folderPath(engine));
    if (s) s = replaceFile(e.path(engine), bytes);
    if (!s) return s;
  }
  return {};
}

void RunRecorder::onCreate() {
  // Connected before anything later in the scene, the recording has ended when they hear of the run's end.
  RunEvents& events = engine().system<RunEvents>();
  events_[0] = events.started.connect([this](Player& p) { player_ = &p; });
  events_[1] = events.lifeLost.connect([this](Player&) {
    if (!finished_) death_ = {framesSoFar(), engine().time().time()};
  });
  events_[2] = events.ended.connect([this](Player&) { EndRun(); });
  auto& replay = engine().system<InputReplay>();
  times_.assign(1, {0, engine().time().time()});
  if (replay.playing() && !replay.finished()) {
    engine().seedRandom(replay.played().seed);
    return;
  }
  // A run started after a watched replay is the player's own again.
  replay.stopPlaying();
  // A retried course is the seed it was played on; any other run draws one of its own.
  const std::optional<uint64_t> retried = engine().system<GhostChoice>().startRun();
  const uint64_t seed = retried ? *retried : engine().courseRandom().nextSeed();
  engine().seedRandom(seed);
  // The chosen character as the run takes it (the menus may have changed it since its file was written), and
  // the day of a daily run, whose course draws come from the day. The build and the assets it is played with,
  // so that a replay elsewhere (the services server) can tell whether it plays the same game.
  std::map<std::string, std::string> values{
      {"scene", engine().activeScene() ? engine().activeScene()->name : ""},
      {"choices", characterChoicesJson(CharacterChoices::of(engine())).dump()},
      {"build", buildId()},
      {"assets", assetsContentHash(engine().assetsDir())}};
  if (DailyRun* daily = engine().findSystem<DailyRun>(); daily && daily->active())
    values["daily"] = daily->dayKey();
  for (const SaveEntry& e : kSaves) {
    std::array<uint8_t, 4096> buffer;
    auto n = readSmallFile(e.path(engine()), buffer);
    if (n) values[e.value] = hexOf(buffer.data(), n.value());
  }
  replay.startRecording(seed, std::move(values));
}

std::map<std::string, std::string> RunRecorder::endNow() {
  Player* player = player_.get();
  if (!player) return {};
  int score = player->points ? player->points->PointsEarnedThisRun : 0;
  return {{"score", std::to_string(score)}, {"state", fingerprintText(playerFingerprint(*player))}};
}

void RunRecorder::onFrame() {
  auto* replay = engine().findSystem<InputReplay>();
  if (!replay || !(replay->recording() || replay->playing()) || finished_) return;
  lastFrameEnd_ = endNow();
  noteWhereItStands();
}

size_t RunRecorder::framesSoFar() const {
  auto& replay = engine().system<InputReplay>();
  return replay.playing() ? replay.framesPlayed() : replay.current().frames.size();
}

void RunRecorder::noteWhereItStands() {
  const size_t frames = framesSoFar();
  const double now = engine().time().time();
  if (now > times_.back().second) times_.emplace_back(frames, now);
  while (times_.size() > 1 && times_[1].second < now - KeptSeconds) times_.pop_front();
}

bool RunRecorder::launched() const {
  if (death_) return true;
  const Player* player = player_.get();
  if (!player) return false;
  // Only a death brings the player back to Idle, and a pause keeps the state it interrupted.
  const std::string& state = player->curState == kPauseName ? player->lastState : player->curState;
  return state != kIdleName && state != kCinematicName;
}

const InputRecording* RunRecorder::finishedRun() const {
  if (!finished_) return nullptr;
  auto* replay = engine().findSystem<InputReplay>();
  if (!replay) return nullptr;
  return replay->playing() ? &replay->played() : &replay->current();
}

std::optional<RunRecorder::FinalStretch> RunRecorder::finalStretch(double seconds) const {
  if (!finishedRun() || !death_) return std::nullopt;
  const auto [deathFrame, deathTime] = *death_;
  FinalStretch s{times_.front().first, times_.front().second, deathTime};
  for (const auto& [frames, time] : times_)
    if (time >= deathTime - seconds - 1e-9) {  // the frame times' sums are not exact
      s.fromFrame = std::min(frames, deathFrame);
      s.fromTime = std::min(time, deathTime);
      break;
    }
  return s;
}

void RunRecorder::EndRun() {
  finish(endNow());
}

void RunRecorder::LeaveRun() {
  finish(lastFrameEnd_);
}

void RunRecorder::finish(std::map<std::string, std::string> end) {
  auto* replay = engine().findSystem<InputReplay>();
  if (!replay || !(replay->recording() || replay->playing()) || finished_) return;
  finished_ = true;
  if (replay->playing()) {
    if (replay->reached().empty()) replay->noteEnd(end);
    return;
  }
  InputRecording rec = replay->stopRecording(end);
  if (!launched()) {
    engine().log().info("[replays] the run ended before its launch: it is not kept");
    return;
  }
  const std::string score = rec.value("score").empty() ? "0" : rec.value("score");
  const std::string folder = folderPath(engine());
  const std::vector<uint8_t> bytes = encodeRecording(rec);
  std::string name, why;
  if (Status s = ensureFolder(folder); !s) why = s.error();
  // The number after the highest kept; a name another game takes first is left to it, and the next one tried.
  std::vector<uint64_t> runs = keptRunNumbers(folder);
  for (uint64_t next = runs.empty() ? 1 : runs.back() + 1; why.empty(); ++next) {
    if (next > kLastRunNumber || next > (runs.empty() ? 0 : runs.back()) + 100) {
      why = "no free run number is left after " + std::to_string(next - 1);
      break;
    }
    name = runFileName(next);
    auto made = createFile(folder + "/" + name, bytes);
    if (!made) why = made.error();
    if (!made || made.value()) break;
  }
  if (!why.empty()) {
    engine().log().error("[replays] could not keep the run in " + folder + ": " + why);
    return;
  }
  runs = keptRunNumbers(folder);
  std::error_code ec;
  for (size_t i = 0; i + kKeptRuns < runs.size(); ++i)
    std::filesystem::remove(folder + "/" + runFileName(runs[i]), ec);
  auto best = readRecordingFile(folder + "/best.bfr");
  if (!best || scoreOf(best.value()) < scoreOf(rec)) {
    Status b = replaceFile(folder + "/best.bfr", bytes);
    if (!b) engine().log().error("[replays] could not keep the best run in " + folder + ": " + b.error());
  }
  engine().log().info("[replays] run kept as " + folder + "/" + name + " (" + score + " points)");
  engine().system<RunEvents>().kept.emit(rec);
}

void RunRecorder::onRemoved() {
  for (ScopedConnection& c : events_) c.disconnect();
  LeaveRun();
}

void RunRecorder::describe(Describe<RunRecorder>& d) {
  d.field("KeptSeconds", &RunRecorder::KeptSeconds);
  d.op("EndRun", &RunRecorder::EndRun);
}

BF_COMPONENT(RunRecorder)

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/Verifier.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <ctime>
#include <fstream>

#include "platform/core/BuildInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/InputRecording.h"
#include "platform/core/InputReplay.h"
#include "platform/core/TempFolder.h"
#include "platform/services/ServicesSystem.h"
#include "progression/CharacterSelection.h"
#include "progression/ProgressionSave.h"
#include "progression/ProgressionShopOption.h"
#include "progression/SaveSystem.h"
#include "run/ReplayCommand.h"
#include "run/RunRecorder.h"

namespace bf::server {
namespace {

using nlohmann::json;

json readJson(const std::string& path) {
  std::ifstream in(path);
  json j = json::parse(in, nullptr, false);
  return j.is_discarded() ? json() : j;
}

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

Verdict refused(std::string reason) {
  Verdict v;
  v.reason = std::move(reason);
  return v;
}

int64_t levelOf(const ProgressionData& d, const std::string& upgrade) {
  for (const auto& f : SaveLayout<ProgressionData>::fields)
    if (f.name == upgrade)
      return std::visit(
          [&](auto m) -> int64_t {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(d.*m)>, int32_t>)
              return d.*m;
            else
              return 0;
          },
          f.member);
  return 0;
}

}  // namespace

Verifier::Verifier(std::string assetsDir, VerifierLimits limits)
    : assetsDir_(std::move(assetsDir)), assetsHash_(assetsContentHash(assetsDir_)), limits_(limits) {
  const json services = readJson(assetsDir_ + "/services/game_services.json");
  if (services.contains("achievements"))
    for (const json& a : services["achievements"])
      if (a.is_object() && a.value("id", "") != "") achievementSteps_[a["id"]] = a.value("steps", int64_t(0));
  // The prices and the characters as the game itself makes its shop and character panels from these assets.
  TempFolder scratch("bitfall-catalogue");
  if (scratch.path().empty()) throw std::runtime_error("no temporary folder can be made to read the shop in");
  const std::string scene = scratch.path() + "/catalogue.json";
  std::ofstream(scene) << R"({"objects": []})";
  EngineConfig config;
  config.dataDir = scratch.path();
  config.assetsDir = assetsDir_;
  Engine engine(config);
  engine.log().setConsole(false);
  if (Status s = engine.loadSceneFileNow(scene, "Catalogue"); !s)
    throw std::runtime_error("the shop cannot be read: " + s.error());
  for (const char* panel : {"ShopContent", "CharacterContent"})
    if (!engine.spawn(panel, Vec3(0)))
      throw std::runtime_error(std::string("the assets' template ") + panel + " cannot be made");
  for (const ProgressionShopOption* line : engine.findAll<ProgressionShopOption>(true))
    prices_[line->UpgradeType].assign(line->PointCost.begin(), line->PointCost.end());
  // The characters show their attributes; the panel's material picker is a selection that shows none.
  for (const CharacterSelection* c : engine.findAll<CharacterSelection>(true))
    if (!c->StatTexts.empty())
      characters_.push_back({c->Speed, c->Control, c->ItemDraw, double(c->Bounciness),
                             double(c->Breakability), double(c->Glitches),
                             double(CharacterSelection::kLives)});
}

bool Verifier::offered(int shape, const std::array<double, 6>& attributes, int lives) const {
  if (shape < 0 || size_t(shape) >= characters_.size() || lives != int(characters_[size_t(shape)][6]))
    return false;
  for (size_t i = 0; i < attributes.size(); ++i)
    if (!(std::abs(attributes[i] - characters_[size_t(shape)][i]) < 1e-4)) return false;
  return true;
}

std::optional<Verdict> Verifier::verify(const std::string& replay, int64_t claimedScore, int64_t bankedBefore,
                                        const std::atomic<bool>* abandon) const {
  const std::vector<uint8_t> bytes(replay.begin(), replay.end());
  if (bytes.size() >= 6 && std::equal(bytes.begin(), bytes.begin() + 4, "BFRP")) {
    const int version = bytes[4] | bytes[5] << 8;
    if (version != InputRecording::kVersion)
      return refused("unverifiable: the replay is of format version " + std::to_string(version) +
                     "; this server verifies version " + std::to_string(InputRecording::kVersion));
  }
  // A frame is at least a microsecond long in any real run; the frame count is capped before the frames are
  // expanded, so a small hostile file cannot ask for gigabytes.
  const double maxFrames = std::min(limits_.maxGameSeconds * 240.0, double(InputRecording::kMaxFrames));
  auto decoded = decodeRecording(bytes, uint32_t(maxFrames));
  if (!decoded) return refused("unreadable: the replay " + decoded.error());
  const InputRecording& rec = decoded.value();
  if (rec.value("build").empty() || rec.value("assets").empty())
    return refused("unverifiable: the replay does not say which game build and assets it was played with");
  if (rec.value("build") != buildId())
    return refused("unverifiable: the replay was played on game build " + rec.value("build") +
                   "; this server verifies build " + buildId());
  if (rec.value("assets") != assetsHash_)
    return refused("unverifiable: the replay was played with other assets (" + rec.value("assets") +
                   ") than this server's (" + assetsHash_ + ")");
  if (rec.value("score").empty() || rec.value("state").empty())
    return refused("refused: the replay has no recorded end");
  double gameSeconds = 0;
  for (const InputFrame& f : rec.frames) gameSeconds += f.delta;
  if (gameSeconds > limits_.maxGameSeconds)
    return refused(fmt::format("refused: the run is longer than {:g} s, the most this server verifies",
                               limits_.maxGameSeconds));

  TempFolder data("bitfall-verify");
  if (data.path().empty()) throw std::runtime_error("no temporary folder can be made to verify in");
  EngineConfig config;
  config.dataDir = data.path();
  config.assetsDir = assetsDir_;
  config.seed = rec.seed;
  Engine engine(config);
  // Nothing of a replayed run is worth a line: a hostile one could fill the server's log.
  engine.log().setConsole(false);
  if (Status s = startReplay(engine, rec); !s)
    return refused("unverifiable: the replay cannot be played: " + s.error());

  // Its starting upgrades and unspent points must have been banked by the player's earlier verified runs.
  const ProgressionData start = SaveSystem::LoadProgression(engine).value_or(ProgressionData{});
  int64_t cost = start.UpgradePoints;
  for (const auto& [upgrade, prices] : prices_) {
    const int64_t level = levelOf(start, upgrade);
    if (level > int64_t(prices.size()))
      return refused("refused: upgrades not earned (" + upgrade + " at level " + std::to_string(level) +
                     ", which the shop does not sell)");
    for (int64_t i = 0; i < level; ++i) cost += prices[size_t(i)];
  }
  if (start.UpgradePoints < 0 || cost > bankedBefore)
    return refused("refused: upgrades not earned (the run starts with " + std::to_string(cost) +
                   " points of upgrades and savings; the player's verified runs banked " +
                   std::to_string(bankedBefore) + ")");

  // A chosen character (its choice flag set) must be one the character panel offers, as the statics the run
  // takes and as its choice file.
  const json chosen = json::parse(rec.value("choices"), nullptr, false);
  if (chosen.is_object() && chosen.value("FirstTime", false)) {
    std::array<double, 6> a{};
    size_t i = 0;
    for (const char* f : {"Speed", "Control", "ItemDraw", "Bounciness", "Breakability", "Glitches"})
      a[i++] = chosen.contains(f) && chosen[f].is_number() ? chosen[f].get<double>() : -1;
    if (!offered(chosen.value("ShapeType", -1), a, chosen.value("Lives", -1)))
      return refused("refused: the run is played with a character the game does not offer");
  }
  if (auto file = SaveSystem::LoadChoices(engine); file && file->FirstTime)
    if (!offered(file->ShapeType,
                 {file->Speed, file->Control, file->ItemDraw, double(file->Bounciness),
                  double(file->Breakability), double(file->Glitches)},
                 file->Lives))
      return refused("refused: the run's character file holds a character the game does not offer");

  auto& player = engine.system<InputReplay>();
  const double cpuStart = threadCpuSeconds();
  for (size_t n = 0; !player.finished(); ++n) {
    engine.frame(player.playNext(0));
    if (n % 64 != 0) continue;
    if (abandon && *abandon) return std::nullopt;
    if (threadCpuSeconds() - cpuStart > limits_.maxCpuSeconds)
      return refused(
          fmt::format("refused: the replay took more than {:g} s to verify", limits_.maxCpuSeconds));
  }
  if (player.reached().empty())
    if (auto* recorder = engine.findFirst<RunRecorder>()) recorder->LeaveRun();
  auto reached = [&](const char* name) {
    auto it = player.reached().find(name);
    return it == player.reached().end() ? std::string() : it->second;
  };
  const std::string score = reached("score");
  if (score != std::to_string(claimedScore))
    return refused("refused: the claimed score " + std::to_string(claimedScore) +
                   " is not the replayed score " + (score.empty() ? "(none)" : score));
  if (reached("state") != rec.value("state") || score != rec.value("score"))
    return refused("refused: the replay does not reach the run's recorded end");

  Verdict v;
  v.verified = true;
  v.score = claimedScore;
  int64_t endTotal = start.TotalPoints;
  if (auto* save = engine.findFirst<ProgressionSave>())
    endTotal = save->TotalPoints;
  else if (auto stored = SaveSystem::LoadProgression(engine))
    endTotal = stored->TotalPoints;
  v.banked = std::max<int64_t>(0, endTotal - start.TotalPoints);
  const json choices = json::parse(rec.value("choices"), nullptr, false);
  if (choices.is_object() && choices.contains("ShapeType") && choices["ShapeType"].is_number_integer())
    v.character = choices["ShapeType"].get<int>();
  v.daily = rec.value("daily");
  for (const ServiceReport& r : engine.system<ServicesSystem>().social().reports()) {
    if (!achievementSteps_.count(r.id)) continue;
    if (r.kind == ServiceReport::Kind::Progress && r.value.is_number() && r.value.get<double>() >= 100)
      v.achievements.emplace_back(r.id, 0);
    else if (r.kind == ServiceReport::Kind::Increment && r.value.is_number_integer() &&
             r.value.get<int64_t>() > 0)
      v.achievements.emplace_back(r.id, r.value.get<int64_t>());
  }
  return v;
}

}  // namespace bf::server

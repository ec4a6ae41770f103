#include "server/Verifier.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>

#include "platform/core/BuildInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/InputRecording.h"
#include "platform/core/InputReplay.h"
#include "platform/core/TempFolder.h"
#include "platform/services/ServicesSystem.h"
#include "progression/ProgressionSave.h"
#include "run/ReplayCommand.h"
#include "run/RunRecorder.h"
#include "progression/SaveSystem.h"

namespace bf::server {
namespace {

using nlohmann::json;

json readJson(const std::string& path) {
  std::ifstream in(path);
  json j = json::parse(in, nullptr, false);
  return j.is_discarded() ? json() : j;
}

// Every shop line of the shop template: its upgrade and the price of each level.
void collectPrices(const json& j, std::map<std::string, std::vector<int64_t>>& out) {
  if (j.is_object()) {
    auto type = j.find("UpgradeType");
    auto cost = j.find("PointCost");
    if (type != j.end() && type->is_string() && cost != j.end() && cost->is_array()) {
      std::vector<int64_t>& p = out[type->get<std::string>()];
      for (const json& c : *cost)
        if (c.is_number_integer()) p.push_back(c.get<int64_t>());
    }
    for (const auto& [k, v] : j.items()) collectPrices(v, out);
  } else if (j.is_array()) {
    for (const json& v : j) collectPrices(v, out);
  }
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
  collectPrices(readJson(assetsDir_ + "/templates/ShopContent.json"), prices_);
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
    return refused("refused: the run is longer than " + std::to_string(int(limits_.maxGameSeconds)) +
                   " s, the most this server verifies");

  TempFolder data("bitfall-verify");
  if (data.path().empty()) throw std::runtime_error("no temporary folder can be made to verify in");
  EngineConfig config;
  config.dataDir = data.path();
  config.assetsDir = assetsDir_;
  config.seed = rec.seed;
  Engine engine(config);
  // Nothing of a replayed run is worth a line: a hostile one could fill the server's log.
  engine.log().setConsole(false);
  if (Status s = startReplay(engine, rec); !s) return refused("unverifiable: the replay cannot be played: " + s.error());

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

  auto& player = engine.system<InputReplay>();
  const double cpuStart = threadCpuSeconds();
  for (size_t n = 0; !player.finished(); ++n) {
    engine.frame(player.playNext(0));
    if (n % 64 != 0) continue;
    if (abandon && *abandon) return std::nullopt;
    if (threadCpuSeconds() - cpuStart > limits_.maxCpuSeconds)
      return refused("refused: the replay took more than " + std::to_string(int(limits_.maxCpuSeconds)) +
                     " s to verify");
  }
  if (player.reached().empty())
    if (auto* recorder = engine.findFirst<RunRecorder>()) recorder->LeaveRun();
  auto reached = [&](const char* name) {
    auto it = player.reached().find(name);
    return it == player.reached().end() ? std::string() : it->second;
  };
  const std::string score = reached("score");
  if (score != std::to_string(claimedScore))
    return refused("refused: the claimed score " + std::to_string(claimedScore) + " is not the replayed score " +
                   (score.empty() ? "(none)" : score));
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
    else if (r.kind == ServiceReport::Kind::Increment && r.value.is_number_integer() && r.value.get<int64_t>() > 0)
      v.achievements.emplace_back(r.id, r.value.get<int64_t>());
  }
  return v;
}

}  // namespace bf::server

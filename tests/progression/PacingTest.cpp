// SPDX-License-Identifier: GPL-3.0-or-later
// The pace of the shop for a new player: seeded runs of the real play scene, the autopilot steering and
// launching again after each respawn, and between runs the cheapest next level bought while the bank pays for
// it, with the prices of the shop's own scene content. The first upgrade must come by the second run and the
// whole shop no sooner than the thirtieth (docs/economy.md has the table and the curve this keeps).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Autopilot.h"
#include "EngineFixture.h"
#include "player/Player.h"
#include "player/StateNames.h"
#include "progression/ProgressionSave.h"
#include "progression/SaveLayout.h"

namespace bf::test {
namespace {

struct Line {
  std::string type;
  std::vector<int> prices;
};

std::vector<Line> shopLines() {
  std::ifstream in(std::string(BITFALL_ASSETS_DIR) + "/templates/ShopContent.json");
  std::vector<Line> out;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (j.is_object()) {
      if (j.contains("ProgressionShopOption.PointCost"))
        out.push_back({j["ProgressionShopOption.UpgradeType"], j["ProgressionShopOption.PointCost"]});
      for (const auto& v : j) walk(v);
    } else if (j.is_array()) {
      for (const auto& v : j) walk(v);
    }
  };
  walk(nlohmann::json::parse(in));
  return out;
}

int32_t& level(ProgressionData& d, const std::string& type) {
  for (const auto& f : SaveLayout<ProgressionData>::fields)
    if (f.name == type) return d.*std::get<int32_t ProgressionData::*>(f.member);
  throw std::runtime_error("no store field " + type);
}

class PacingTest : public EngineFixture {
 protected:
  // One run from the opening to the run-end screen, or ten minutes of it (a fully upgraded player may fall on
  // and on, and a player stops some time); the points it banked.
  int playRun(uint64_t seed) {
    engine->courseRandom().seed(seed);
    Status s = engine->loadSceneNow("Play");
    EXPECT_TRUE(s.ok()) << s.error();
    engine->frame();  // the run-end screens hide themselves on their first activation
    Autopilot pilot(*engine, obj("Player"));
    ProgressionSave& save = *engine->findFirst<ProgressionSave>(true);
    const int before = save.UpgradePoints;
    const double until = engine->time().time() + 600;
    bool space = false;
    float lowest = obj("Player").position().y;
    double progressAt = engine->time().time();
    while (!obj("DeathCanvas/Panel").activeInTree() && engine->time().time() < until) {
      pilot.beforeFrame();
      Player& p = *obj("Player").getComponent<Player>();
      const double now = engine->time().time();
      const float y = p.object().position().y;
      if (p.curState != "PlayerFalling_State" || y < lowest - 1) {  // a respawn starts higher up
        lowest = y;
        progressAt = now;
      } else if (now - progressAt > 5) {
        // Come to rest on a ledge, where the pilot sees no way down: rock from side to side, as a person
        // would.
        const bool left = int(now - progressAt) % 2 == 0;
        engine->input().setKey("A", left);
        engine->input().setKey("D", !left);
      }
      // Each pressed and let go, again as needed: launch at every respawn, glitch out of a stun.
      space = !space && (p.curState == kIdleName || p.curState == kStunnedName);
      engine->input().setKey("Space", space && p.curState == kIdleName);
      engine->input().setKey("W", space && p.curState == kStunnedName);
      engine->frame();
    }
    return save.UpgradePoints - before;
  }
  // Buys the cheapest next level while the bank pays for one; how many were bought. Saved as the shop does.
  int shop(const std::vector<Line>& lines) {
    ProgressionSave& save = *engine->findFirst<ProgressionSave>(true);
    int bought = 0;
    for (;;) {
      const Line* best = nullptr;
      for (const Line& l : lines) {
        int owned = level(save, l.type);
        if (owned < int(l.prices.size()) &&
            (!best || l.prices[owned] < best->prices[level(save, best->type)]))
          best = &l;
      }
      if (!best || best->prices[level(save, best->type)] > save.UpgradePoints) break;
      save.UpgradePoints -= best->prices[level(save, best->type)];
      ++level(save, best->type);
      ++bought;
    }
    save.SaveGame();
    return bought;
  }
  bool complete(const std::vector<Line>& lines) {
    ProgressionSave& save = *engine->findFirst<ProgressionSave>(true);
    for (const Line& l : lines)
      if (level(save, l.type) < int(l.prices.size())) return false;
    return true;
  }
};

TEST_F(PacingTest, AFirstUpgradeByTheSecondRunAndTheWholeShopNotBeforeTheThirtieth) {
  const std::vector<Line> lines = shopLines();
  ASSERT_EQ(lines.size(), 7u);
  int firstPurchase = 0, completedAt = 0;  // run numbers; 0: not yet
  std::string curve;
  for (int run = 1; run <= 70 && !completedAt; ++run) {
    int points = playRun(uint64_t(run));
    int bought = shop(lines);
    curve += std::to_string(run) + ":" + std::to_string(points) + "+" + std::to_string(bought) + " ";
    if (bought && !firstPurchase) firstPurchase = run;
    if (complete(lines)) completedAt = run;
  }
  RecordProperty("curve", curve);
  std::printf("run:points+levels bought  %s\n", curve.c_str());
  EXPECT_GE(firstPurchase, 1);
  EXPECT_LE(firstPurchase, 2);
  EXPECT_GE(completedAt, 30) << "the whole shop bought too soon";
  EXPECT_NE(completedAt, 0) << "the whole shop not bought in 70 runs";
}

}  // namespace
}  // namespace bf::test

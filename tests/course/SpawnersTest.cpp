// SPDX-License-Identifier: GPL-3.0-or-later
// The spawners and movers of the course on small inline scenes: random sets, chance objects, spawn points,
// timed patterns, pieces moving until a border and waypoint movers.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "course/EnviromentSpawner.h"
#include "course/RandomSpawner.h"
#include "course/WaypointSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"

namespace bf::test {
namespace {

class SpawnersTest : public EngineFixture {
 protected:
  SpawnersTest() : EngineFixture("course/assets") {}
  bool shown(const std::string& path) { return obj(path).active(); }
};

TEST_F(SpawnersTest, ARandomSpawnerShowsExactlyTheDrawnSet) {
  // Set3 shares A with Set1; Set4 is empty.
  struct Case {
    int draw;
    bool a, b, c;
  };
  const Case cases[] = {
      {0, true, false, false}, {1, false, true, false}, {2, true, false, true}, {3, false, false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.draw);
    engine->courseRandom().force(k.draw);
    loadJson(
        R"({"objects": [{"name": "S", "components": [{"type": "RandomSpawner", "Set1": ["S/A"], "Set2": ["S/B"],
                 "Set3": ["S/A", "S/C"], "Set4": []}], "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]})");
    EXPECT_EQ(shown("S/A"), k.a);
    EXPECT_EQ(shown("S/B"), k.b);
    EXPECT_EQ(shown("S/C"), k.c);
    EXPECT_EQ(obj("S").getComponent<RandomSpawner>()->ActiveSet.size(), size_t(k.a) + k.b + k.c);
  }
}

TEST_F(SpawnersTest, AChanceObjectShowsOneCandidateWhenTheChanceBeatsTheDraw) {
  struct Case {
    const char* chance;
    const char* candidates;
    std::vector<int> draws;  // the percent draw, then the pick
    int shownIndex;          // -1: none
  };
  const Case cases[] = {
      {"25.0", R"(["O/X", "O/Y"])", {24, 1}, 1},
      {"25.0", R"(["O/X", "O/Y"])", {25, 1}, -1},
      {"0", R"(["O/X", "O/Y"])", {0, 0}, -1},
      {"100", R"(["O/X", "O/Y"])", {99, 0}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.chance) + " " + std::to_string(k.draws[0]) + " " + k.candidates);
    engine->courseRandom().clearForced();
    for (int d : k.draws) engine->courseRandom().force(d);
    loadJson(std::string(
                 R"({"objects": [{"name": "O", "components": [{"type": "ObjectSpawn", "ChanceToSpawn": )") +
             k.chance + R"(, "RandObjects": )" + k.candidates +
             R"(}], "children": [{"name": "X"}, {"name": "Y"}]}]})");
    EXPECT_EQ(shown("O/X"), k.shownIndex == 0);
    EXPECT_EQ(shown("O/Y"), k.shownIndex == 1);
  }
  // With no candidates there is nothing to show, and nothing else is touched.
  engine->courseRandom().clearForced();
  loadJson(
      R"({"objects": [{"name": "O", "components": [{"type": "ObjectSpawn", "ChanceToSpawn": 100, "RandObjects": []}],
               "children": [{"name": "X", "active": false}, {"name": "Y"}]}]})");
  EXPECT_FALSE(shown("O/X"));
  EXPECT_TRUE(shown("O/Y"));
}

TEST_F(SpawnersTest, ASpawnPointCopiesItsPieceUnrotatedAndRemovesItsMarkerHalfASecondLater) {
  loadJson(R"({"objects": [{"name": "Holder", "position": [1, 2, 0], "children": [
                {"name": "P", "position": [2, 0, 0], "rotation": [0, 0, 30],
                 "components": [{"type": "EnviromentSpawnPoints", "enviroment": "Crate", "spawnPoint": "Holder/Marker"}]},
                {"name": "Marker"}]}]})");
  Object& crate = obj("Crate");
  EXPECT_EQ(crate.parent(), nullptr);
  // Holder at (1, 2, 0) plus P's offset of (2, 0, 0) gives (3, 2, 0). The copy takes the world
  // position but neither the parent nor P's 30 degree turn.
  EXPECT_EQ(crate.position(), Vec3(3, 2, 0));
  EXPECT_EQ(crate.rotation(), Quat(1, 0, 0, 0));
  // The marker is looked up at 0.4 s and again at 0.6 s, on either side of the half second.
  simulate(0.4f);
  EXPECT_TRUE(engine->resolvePath("Holder/Marker"));
  simulate(0.2f);
  EXPECT_FALSE(engine->resolvePath("Holder/Marker"));
  EXPECT_FALSE(logged("No Objects to Spawn"));
  EXPECT_FALSE(logged("No Spawners in Scene"));
}

TEST_F(SpawnersTest, ASpawnPointWithAPartMissingSaysSo) {
  loadJson(
      R"({"objects": [{"name": "NoPiece", "components": [{"type": "EnviromentSpawnPoints", "spawnPoint": "Marker"}]},
                           {"name": "Marker"}]})");
  EXPECT_TRUE(logged("No Objects to Spawn"));
  simulate(1);
  EXPECT_TRUE(engine->resolvePath("Marker"));

  loadJson(
      R"({"objects": [{"name": "NoMarker", "components": [{"type": "EnviromentSpawnPoints", "enviroment": "Crate"}]}]})");
  EXPECT_TRUE(engine->resolvePath("Crate"));
  EXPECT_TRUE(logged("No Spawners in Scene"));
}

TEST_F(SpawnersTest, ASceneNamingATemplateThatDoesNotExistFailsToLoad) {
  auto s = engine->loader().prepare(fixturePath("course/missing-template.json"));
  // prepare hands back an error value instead of objects, and its text must name the file,
  // "Spawner" and the missing template.
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find("missing-template.json"), std::string::npos) << s.error();
  EXPECT_NE(s.error().find("\"Spawner\""), std::string::npos) << s.error();
  EXPECT_NE(s.error().find("no template \"Nowhere\""), std::string::npos) << s.error();
}

TEST_F(SpawnersTest, TimedPatternsComeEveryIntervalPlusOneCall) {
  loadJson(R"({"objects": [{"name": "Sp", "position": [0, -4, 0], "components": [
                {"type": "EnviromentSpawner", "enviromentPatterns": ["Crate"], "startTimeBTWspawn": 0.5}]}]})");
  auto& sp = *obj("Sp").getComponent<EnviromentSpawner>();
  EXPECT_TRUE(sp.StartObstacle);
  EXPECT_EQ(sp.timebetweenSpawn, 0.5f);
  auto copies = [&] { return engine->findAllByTag("Untagged").size() - 1; };
  std::vector<size_t> counts;
  for (int call = 1; call <= 10; ++call) {
    engine->frame(0.125f);
    sp.SpawnEnviroment();
    counts.push_back(copies());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2}));
  EXPECT_EQ(obj("Crate").position(), Vec3(0, -4, 0));

  sp.enviromentPatterns.clear();
  sp.timebetweenSpawn = 0;
  sp.SpawnEnviroment();
  EXPECT_TRUE(logged("[course] spawner \"Sp\" has no enviromentPatterns to copy"));
}

TEST_F(SpawnersTest, AMovingPieceSlidesAlongItsOwnUpAndGoesHalfASecondAfterTouchingABorder) {
  // Rotated -90 degrees about z, the pieces' up is +x. One meets a border at x 5, the other a plain wall at y
  // -5.
  loadJson(R"({"objects": [
    {"name": "ToBorder", "rotation": [0, 0, -90], "components": [
      {"type": "Body", "mass": 100, "useGravity": false, "freezeRotation": true, "lockToPlane": true},
      {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "EnviromentMovement", "speed": 2}]},
    {"name": "ToWall", "position": [0, -5, 0], "rotation": [0, 0, -90], "components": [
      {"type": "Body", "mass": 100, "useGravity": false, "freezeRotation": true, "lockToPlane": true},
      {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "EnviromentMovement", "speed": 2}]},
    {"name": "Border", "tag": "Border", "position": [5, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 2]}]},
    {"name": "Wall", "position": [5, -5, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 2]}]}]})");
  simulate(1);
  Vec3 p = obj("ToBorder").position();
  EXPECT_NEAR(p.x, 2, 0.1);
  EXPECT_NEAR(p.y, 0, 1e-3);
  simulate(1.2f);  // touching at x 4 after 2 s
  EXPECT_TRUE(engine->resolvePath("ToBorder"));
  // Now 2.7 s in total. Contact came at 2 s, so the piece was due to go at 2.5 s; at 2.2 s it
  // still had to be there.
  simulate(0.5f);
  EXPECT_FALSE(engine->resolvePath("ToBorder"));
  simulate(1);
  // This piece met its wall at the same moment, but the wall lacks the Border tag, so the piece is
  // still there at 3.7 s.
  EXPECT_TRUE(engine->resolvePath("ToWall"));
}

// Moves a kinematic box between trigger spheres placed at (4, 0), (4, 4) and the origin. Tests
// follow its progress through NextIndex, the waypoint it heads for, and CurIndex, the one it
// reached last.
class WaypointTest : public SpawnersTest {
 protected:
  void load(int speed, const std::string& waypoints) {
    loadJson(R"({"objects": [
      {"name": "Mover", "components": [{"type": "Body", "isKinematic": true, "useGravity": false},
        {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "WaypointSystem", "MoveSpeed": )" +
             std::to_string(speed) + R"(, "WayPoints": )" + waypoints + R"(}]},
      {"name": "W0", "position": [4, 0, 0], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.25}]},
      {"name": "W1", "position": [4, 4, 0], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.25}]},
      {"name": "W2", "position": [0, 0, 0], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.25}]}]})");
  }
  WaypointSystem& mover() { return *obj("Mover").getComponent<WaypointSystem>(); }
  // Reads the field by name through the component's type description, so the name must be one that
  // the component registers.
  int index(const char* field) { return mover().typeInfo().field(field)->get(mover()).get<int>(); }
  // Runs frames until NextIndex is `n`; false if it takes more than `seconds`.
  bool runUntilNext(int n, float seconds) {
    // Counts 60 frames to a second, so a limit of 2 allows 120. The index is read again after the
    // loop to catch an arrival on the very last frame.
    for (int f = 0; f < int(seconds * 60) && index("NextIndex") != n; ++f) engine->frame();
    return index("NextIndex") == n;
  }
};

TEST_F(WaypointTest, AMoverVisitsItsWaypointsInOrderAndStartsOver) {
  // It starts inside W2, which it is not heading for: nothing happens.
  load(4, R"(["W0", "W1", "W2"])");
  frames(2);
  EXPECT_EQ(index("NextIndex"), 0);
  EXPECT_EQ(index("CurIndex"), -1);
  ASSERT_TRUE(runUntilNext(1, 2));
  // Arrival is touching the sphere, not reaching its centre: the box's half width of 0.5 and the
  // radius of 0.25 meet at x 3.25.
  EXPECT_GT(obj("Mover").position().x, 3.0f);
  ASSERT_TRUE(runUntilNext(2, 2));
  // The way back from (4, 4) is the diagonal, about 5.66 units or 1.4 s at speed 4, hence the
  // longer limit.
  ASSERT_TRUE(runUntilNext(0, 2.5f));
  EXPECT_EQ(index("CurIndex"), 2);
  float x = obj("Mover").position().x;
  simulate(0.5f);
  // Half a second at speed 4 covers about 2 units, so more than 1.5 shows it is heading for W0
  // again.
  EXPECT_GT(obj("Mover").position().x, x + 1.5f);
}

TEST_F(WaypointTest, WithOneWaypointTheMoverStaysOnIt) {
  load(4, R"(["W0"])");
  simulate(2);
  // The next index wraps from 0 back to 0, so the mover keeps the same target and comes to rest
  // exactly on its centre.
  EXPECT_EQ(index("NextIndex"), 0);
  EXPECT_EQ(index("CurIndex"), 0);
  EXPECT_EQ(obj("Mover").position(), Vec3(4, 0, 0));
}

TEST_F(WaypointTest, BelowOneUnitASecondItNeverMovesButReachingAWaypointStillCounts) {
  for (int speed : {0, -3}) {
    SCOPED_TRACE(speed);
    load(speed, R"(["W0", "W1"])");
    simulate(1);
    EXPECT_EQ(obj("Mover").position(), Vec3(0, 0, 0));
    // Puts the mover on W0 by hand. The contact still advances NextIndex to 1, yet the mover does
    // not set off for W1.
    obj("Mover").setPosition({4, 0, 0});
    stepOnce();
    EXPECT_EQ(index("NextIndex"), 1);
    EXPECT_EQ(obj("Mover").position(), Vec3(4, 0, 0));
  }
}

// With no waypoints there is no target to look up, so neither the position nor the index may
// change.
TEST_F(WaypointTest, AnEmptyListLeavesTheMoverAlone) {
  load(4, "[]");
  simulate(1);
  EXPECT_EQ(obj("Mover").position(), Vec3(0, 0, 0));
  EXPECT_EQ(index("NextIndex"), 0);
}

}  // namespace
}  // namespace bf::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>

#include "CoreFixture.h"

namespace bf::test {

class CoreLookup : public CoreFixture {
 protected:
  void SetUp() override { loadFixture("core/assets/scenes/Main.json"); }
};

TEST_F(CoreLookup, FirstOfATypeInSceneOrderAmongActiveObjects) {
  EXPECT_EQ(engine->findFirst<Recorder>()->label, "A");
  obj("A").setActive(false);
  // Switching A off takes B and Deep out as well.
  EXPECT_EQ(engine->findFirst<Recorder>()->label, "Crate");  // C is inactive
  EXPECT_EQ(engine->findFirst<Recorder>(true)->label, "A");
  EXPECT_EQ(engine->findAll<Recorder>().size(), 1u);  // Crate; its lid is inactive
}

TEST_F(CoreLookup, OnTheObjectInChildrenAndInParents) {
  Object& a = obj("A");
  Object& deep = obj("A/B/Deep");
  EXPECT_EQ(a.getComponent<Recorder>()->label, "A");
  EXPECT_EQ(deep.findInAncestors<Recorder>()->label, "Deep");  // itself first
  EXPECT_EQ(obj("A/B").findInSubtree<Recorder>()->label, "B");
  EXPECT_EQ(a.findAllInSubtree<Recorder>().size(), 3u);
  deep.setActive(false);
  EXPECT_EQ(a.findAllInSubtree<Recorder>().size(), 2u);
  EXPECT_EQ(a.findAllInSubtree<Recorder>(true).size(), 3u);
}

TEST_F(CoreLookup, ByNameAndTagFindActiveObjectsOnly) {
  EXPECT_EQ(engine->findByName("Deep"), &obj("A/B/Deep"));
  EXPECT_EQ(engine->findByName("C"), nullptr);  // inactive
  EXPECT_EQ(engine->findByTag("Leaf"), &obj("A/B/Deep"));
  EXPECT_EQ(engine->findByTag("Box"), &obj("Crate1"));
  EXPECT_EQ(engine->findAllByTag("Box").size(), 1u);
  obj("A/B").setActive(false);
  EXPECT_EQ(engine->findByName("Deep"), nullptr);
  EXPECT_EQ(engine->findByTag("Leaf"), nullptr);
}

TEST_F(CoreLookup, ScenarioPathForms) {
  struct Case {
    const char* path;
    const char* expected;  // object path, or "" for none
  } cases[] = {
      {"A/B/Deep", "A/B/Deep"},     {"#Hub", "A"}, {"#Hub/B", "A/B"}, {"@Recorder", "A"},
      {"Crate1/Lid", "Crate1/Lid"}, {"Nope", ""},  {"A/Nope", ""},    {"#NoTag", ""},
  };
  for (auto& c : cases) {
    Object* o = engine->resolvePath(c.path);
    if (*c.expected) {
      ASSERT_NE(o, nullptr) << c.path;
      EXPECT_EQ(o->path(), c.expected) << c.path;
    } else {
      EXPECT_EQ(o, nullptr) << c.path;
    }
  }
}

TEST_F(CoreLookup, WorldAndLocalTransformsFollowTheParent) {
  Object& a = obj("A");
  Object& b = obj("A/B");
  a.setPosition(Vec3(10, 0, 0));
  a.setLocalScale(Vec3(2));
  b.setLocalPosition(Vec3(1, 1, 0));
  // The parent's scale applies before its position: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
  EXPECT_EQ(b.position(), Vec3(12, 2, 0));
  b.setPosition(Vec3(0, 0, 0));
  // The way back: (0 - 10) / 2 = -5.
  EXPECT_EQ(b.localPosition(), Vec3(-5, 0, 0));
  // Detaching keeps the world position and scale, so the local values take over what the parent
  // gave. The path loses its "A/".
  b.setParent(nullptr);
  EXPECT_EQ(b.position(), Vec3(0, 0, 0));
  EXPECT_EQ(b.worldScale(), Vec3(2));
  EXPECT_EQ(engine->resolvePath("B"), &b);
}

}  // namespace bf::test

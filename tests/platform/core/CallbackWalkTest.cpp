// SPDX-License-Identifier: GPL-3.0-or-later
// The every-frame walk goes over the active, enabled components only, and answers changes made during the
// walk as a check of every component on reaching it would: what an earlier component switches off, or
// removes, is not reached; what it switches on further along is reached at once; what it makes waits for the
// next frame.
#include <gmock/gmock.h>

#include <functional>
#include <utility>

#include "CoreFixture.h"

namespace bf::test {

namespace {

std::vector<std::string> heard;

class Noting : public Component {
 public:
  std::string label;
  std::function<void()> act;
  void onFirstActivation() override { heard.push_back(label + ":first"); }
  void onFrame() override {
    heard.push_back(label);
    if (act) std::exchange(act, nullptr)();
  }
};

}  // namespace

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class CoreCallbackWalk : public CoreFixture {
 protected:
  Noting& add(const std::string& label) {
    Noting& n = engine->createObject(label).addComponent<Noting>();
    n.label = label;
    return n;
  }
  std::vector<std::string> frame() {
    heard.clear();
    engine->frame();
    return heard;
  }
};

TEST_F(CoreCallbackWalk, ChangesDuringTheWalkAreAnsweredInCreationOrder) {
  struct Case {
    const char* what;
    std::function<void(Noting& a, Noting& b, Noting& c, Noting& d)> act;
    std::vector<std::string> sameFrame, nextFrame;
  };
  const std::vector<Case> cases = {
      {"a later one switched off",
       [](Noting&, Noting&, Noting& c, Noting&) { c.setEnabled(false); },
       {"A", "B"},
       {"A", "B"}},
      {"a later one switched on",
       [](Noting&, Noting&, Noting&, Noting& d) { d.setEnabled(true); },
       {"A", "B", "C", "D"},
       {"A", "B", "C", "D"}},
      {"itself switched off",
       [](Noting& a, Noting&, Noting&, Noting&) { a.setEnabled(false); },
       {"A", "B", "C"},
       {"B", "C"}},
      {"a later one's object deactivated and back",
       [](Noting&, Noting& b, Noting&, Noting&) {
         b.object().setActive(false);
         b.object().setActive(true);
       },
       {"A", "B", "C"},
       {"A", "B", "C"}},
      {"a later one removed",
       [this](Noting&, Noting& b, Noting&, Noting&) { engine->remove(b.object()); },
       {"A", "C"},
       {"A", "C"}},
      {"a new one made",
       [this](Noting&, Noting&, Noting&, Noting&) { add("E"); },
       {"A", "B", "C"},
       {"E:first", "A", "B", "C", "E"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_TRUE(engine->loadSceneNow("Main").ok());
    Noting& a = add("A");
    Noting& b = add("B");
    Noting& c = add("C");
    Noting& d = add("D");
    EXPECT_THAT(frame(), ElementsAre("A:first", "B:first", "C:first", "D:first", "A", "B", "C", "D"));
    d.setEnabled(false);
    a.act = [&] { k.act(a, b, c, d); };
    EXPECT_THAT(frame(), ElementsAreArray(k.sameFrame));
    EXPECT_THAT(frame(), ElementsAreArray(k.nextFrame));
  }
}

TEST_F(CoreCallbackWalk, AnEarlierOneSwitchedOnWaitsForTheNextFrame) {
  ASSERT_TRUE(engine->loadSceneNow("Main").ok());
  Noting& a = add("A");
  Noting& b = add("B");
  EXPECT_THAT(frame(), ElementsAre("A:first", "B:first", "A", "B"));
  a.setEnabled(false);
  b.act = [&] { a.setEnabled(true); };
  EXPECT_THAT(frame(), ElementsAre("B"));
  EXPECT_THAT(frame(), ElementsAre("A", "B"));
}

// A component that has nothing to do leaves the frame walk and comes back, in its place, when woken; its
// being idle outlasts a switch off and on, which is not a reason to wake.
TEST_F(CoreCallbackWalk, AnIdleOneIsLeftOutUntilWoken) {
  struct Case {
    const char* what;
    std::function<void(Noting& a, Noting& b, Noting& c)> act;
    std::vector<std::string> sameFrame, nextFrame;
  };
  const std::vector<Case> cases = {
      {"left idle", [](Noting&, Noting&, Noting&) {}, {"A", "C"}, {"A", "C"}},
      {"woken ahead of the walk",
       [](Noting&, Noting& b, Noting&) { b.setFrameIdle(false); },
       {"A", "B", "C"},
       {"A", "B", "C"}},
      {"woken behind the walk",
       [](Noting&, Noting& b, Noting& c) { c.act = [&b] { b.setFrameIdle(false); }; },
       {"A", "C"},
       {"A", "B", "C"}},
      {"switched off and on",
       [](Noting&, Noting& b, Noting&) {
         b.setEnabled(false);
         b.setEnabled(true);
       },
       {"A", "C"},
       {"A", "C"}},
      {"woken while switched off",
       [](Noting&, Noting& b, Noting&) {
         b.setEnabled(false);
         b.setFrameIdle(false);
         b.setEnabled(true);
       },
       {"A", "B", "C"},
       {"A", "B", "C"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_TRUE(engine->loadSceneNow("Main").ok());
    Noting& a = add("A");
    Noting& b = add("B");
    Noting& c = add("C");
    EXPECT_THAT(frame(), ElementsAre("A:first", "B:first", "C:first", "A", "B", "C"));
    b.setFrameIdle(true);
    EXPECT_TRUE(b.frameIdle());
    EXPECT_THAT(frame(), ElementsAre("A", "C"));
    a.act = [&] { k.act(a, b, c); };
    EXPECT_THAT(frame(), ElementsAreArray(k.sameFrame));
    EXPECT_THAT(frame(), ElementsAreArray(k.nextFrame));
  }
}

}  // namespace bf::test

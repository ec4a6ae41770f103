// SPDX-License-Identifier: GPL-3.0-or-later
// The window's link to another engine whose picture it shows (a run watched again) clears itself when that
// engine goes, and its overlay's when the overlay goes, whoever forgets to clear them.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace bf::test {
namespace {

TEST(StandIn, TheLinksClearThemselvesWhenWhatTheyLinkToGoes) {
  Engine host;
  auto other = std::make_unique<Engine>();
  Object& overlay = host.createObject("Overlay");
  RenderSystem& render = host.system<RenderSystem>();
  render.showInstead({*other, &overlay});
  EXPECT_EQ(render.standIn().engine.get(), other.get());
  EXPECT_EQ(render.standIn().overlay.get(), &overlay);

  host.remove(overlay);
  EXPECT_EQ(render.standIn().overlay.get(), nullptr);
  EXPECT_EQ(render.standIn().engine.get(), other.get());
  other.reset();
  EXPECT_EQ(render.standIn().engine.get(), nullptr);
  EXPECT_FALSE(render.standIn().engine);
}

// A link reads as empty from the moment its engine starts to go: nothing the teardown reaches finds the
// engine through it.
TEST(EngineLink, ReadsAsEmptyWhileItsEngineGoes) {
  struct Watcher : System {
    explicit Watcher(Engine&) {}
    const EngineLink* link = nullptr;
    bool* linkedAtTeardown = nullptr;
    ~Watcher() override { *linkedAtTeardown = link->get() != nullptr; }
  };
  EngineLink link;
  bool linkedAtTeardown = true;
  {
    Engine e;
    link = e;
    EXPECT_EQ(link.get(), &e);
    Watcher& w = e.system<Watcher>();
    w.link = &link;
    w.linkedAtTeardown = &linkedAtTeardown;
  }
  EXPECT_FALSE(linkedAtTeardown);
  EXPECT_EQ(link.get(), nullptr);
}

}  // namespace
}  // namespace bf::test

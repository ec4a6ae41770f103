// SPDX-License-Identifier: GPL-3.0-or-later
// Every course section as the window draws it behind the play: its walls, breakables and hazards stand well
// clear of the brightest thing the backdrop draws (its colour, the layers and the grid), so that the player
// can tell what is solid from what is only decoration.
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "course/Spikes_Obs.h"
#include "platform/core/Object.h"
#include "platform/desktop/Backdrop.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParallaxBackdrop.h"

namespace bf::test {
namespace {

float luminance(const Color& c) {
  auto v = [](float x) { return std::clamp(x, 0.0f, 1.0f); };
  return 0.2126f * v(c.r) + 0.7152f * v(c.g) + 0.0722f * v(c.b);
}

// The colour a surface is drawn in before lighting: its own plus what it gives off.
Color drawn(const MeshRenderer& r) {
  Color c = r.color(), e = r.emission();
  return {c.r + e.r, c.g + e.g, c.b + e.b, 1};
}

// The brightest pixel of the backdrop over `b`, at any camera place (the layers' pattern moves, not their
// colours).
float brightestBackdrop(const ParallaxBackdrop& b) {
  Camera camera;
  BackgroundLook look =
      BackgroundLook::of(&camera, Vec3(0, -100, 20), 540, SectionColours{b.color, b.accent});
  float most = luminance(backdropColour(look));
  std::vector<BackdropVertex> v;
  buildLayer(look, 0, 540, 960, v);
  buildLayer(look, 1, 540, 960, v);
  for (const BackdropVertex& p : v) most = std::max(most, luminance(p.color));
  buildGridLines(look, 540, 960, v);
  for (const BackdropVertex& p : v) most = std::max(most, luminance(p.color));
  return most;
}

// As the contrast of large shapes on a screen is commonly asked to be.
constexpr float kLeastContrast = 3.0f;

class CourseContrast : public EngineFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(CourseContrast, SolidSurfacesAndHazardsStandClearOfTheBackdrop) {
  ASSERT_TRUE(engine->loadSceneNow(GetParam()));
  frames(1);
  auto* backdrop = engine->findFirst<ParallaxBackdrop>(true);
  ASSERT_NE(backdrop, nullptr) << "no backdrop in " << GetParam();
  const float behind = brightestBackdrop(*backdrop);
  int checked = 0;
  for (MeshRenderer* r : engine->findAll<MeshRenderer>()) {
    const Object& o = r->object();
    const Collider* solid = o.getComponent<Collider>();
    bool hazard = o.findInAncestors<Spikes_Obs>() != nullptr;
    if (!hazard && !(solid && !solid->isTrigger.get())) continue;
    float ratio = (luminance(drawn(*r)) + 0.05f) / (behind + 0.05f);
    EXPECT_GE(ratio, kLeastContrast) << GetParam() << " " << o.path();
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

INSTANTIATE_TEST_SUITE_P(Sections, CourseContrast,
                         ::testing::Values("CourseBoot", "CourseNet", "CourseCore"));

}  // namespace
}  // namespace bf::test

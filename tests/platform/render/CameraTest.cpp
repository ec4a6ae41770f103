// SPDX-License-Identifier: GPL-3.0-or-later
// Cameras: following a target rigidly or smoothly in real time, which camera draws the world, and a view that
// puts the followed target in the middle of the screen.
#include <cmath>

#include "RenderFixture.h"
#include "platform/render/Camera.h"

namespace bf::test {
namespace {

class CameraTest : public RenderFixture {
 protected:
  void SetUp() override {
    loadJson(R"({"objects": [
      {"name": "Player", "position": [3, -40, 0]},
      {"name": "Main", "components": [{"type": "Camera", "followTarget": "Player", "followOffset": [0, 2, 20],
                                       "depth": 1}]},
      {"name": "Menu", "components": [{"type": "Camera", "projection": "orthographic", "depth": 0}]}
    ]})");
  }
  Camera& cam(const char* name) { return comp<Camera>(name); }
};

TEST_F(CameraTest, RigidFollowSitsAtTheOffsetEveryFrame) {
  EXPECT_EQ(obj("Main").position(), Vec3(3, -38, 20));
  obj("Player").setPosition(Vec3(-1, -90, 0));
  engine->frame();
  EXPECT_EQ(obj("Main").position(), Vec3(-1, -88, 20));
}

TEST_F(CameraTest, SmoothFollowClosesTheGapInRealTime) {
  cam("Main").followSmoothing = 0.25f;
  obj("Player").setPosition(Vec3(3, -138, 0));  // the camera should now look 98 lower
  engine->time().setTimeScale(0.05f);           // slow motion must not slow the camera
  engine->frame();
  float expected = 98 * (1 - std::exp(-(1 / 60.0f) / 0.25f));
  EXPECT_NEAR(-38 - obj("Main").position().y, expected, 1e-3f);
  frames(240);
  EXPECT_NEAR(obj("Main").position().y, -136, 1e-2f);
}

TEST_F(CameraTest, LosingTheTargetLeavesTheCameraWhereItIs) {
  engine->remove(obj("Player"));
  frames(2);
  EXPECT_EQ(obj("Main").position(), Vec3(3, -38, 20));
  EXPECT_EQ(linesWith("", LogLevel::Error), 0);
}

TEST_F(CameraTest, HighestDepthDrawsTheWorld) {
  EXPECT_EQ(render().mainCamera(), &cam("Main"));
  cam("Main").setEnabled(false);
  EXPECT_EQ(render().mainCamera(), &cam("Menu"));
  obj("Menu").setActive(false);
  EXPECT_EQ(render().mainCamera(), nullptr);
}

TEST_F(CameraTest, FollowedTargetIsInTheMiddleOfTheView) {
  for (Projection p : {Projection::Perspective, Projection::Orthographic}) {
    cam("Main").projection = p;
    cam("Main").followOffset = Vec3(0, 0, 20);
    engine->frame();
    glm::vec4 clip = cam("Main").projectionMatrix(9 / 16.0f) * cam("Main").viewMatrix() *
                     glm::vec4(obj("Player").position(), 1);
    EXPECT_NEAR(clip.x / clip.w, 0, 1e-5f);
    EXPECT_NEAR(clip.y / clip.w, 0, 1e-5f);
    EXPECT_GT(clip.z / clip.w, -1);  // in front, inside the depth range
    EXPECT_LT(clip.z / clip.w, 1);
  }
}

}  // namespace
}  // namespace bf::test

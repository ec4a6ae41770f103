// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/AnchoredRect.h"

namespace bf::test {

class UiLayout : public EngineFixture {
 protected:
  // A canvas holding "P" (with `parentRt`) holding "C" (with `childRt`); both given as AnchoredRect fields.
  void load(const std::string& parentRt, const std::string& childRt, const std::string& parentExtra = "") {
    loadJson(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "P", )" +
             parentExtra + R"("components": [{"type": "AnchoredRect", )" + parentRt + R"(}], "children": [
        {"name": "C", "components": [{"type": "AnchoredRect", )" +
             childRt + R"(}]}]}]}]})");
  }
  Rect rectOf(const std::string& path) { return obj(path).getComponent<AnchoredRect>()->screenRect(); }
};

constexpr const char* kFullScreen = R"("anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0])";

// Where anchors, pivot, position, size, nesting and scale put a rectangle on the 1080 x 1920 screen.
TEST_F(UiLayout, FinalScreenRectangles) {
  struct Case {
    const char* what;
    const char* parentRt;
    const char* childRt;
    const char* parentExtra;
    Rect expected;
  } cases[] = {
      {"top-left anchor and pivot",
       kFullScreen,
       R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "offset": [10, 20], "size": [100, 50])",
       "",
       {{10, 20}, {110, 70}}},
      {"defaults: centred", kFullScreen, R"("size": [100, 100])", "", {{490, 910}, {590, 1010}}},
      {"stretched with a margin",
       kFullScreen,
       R"("anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-40, -40])",
       "",
       {{20, 20}, {1060, 1900}}},
      {"bottom-right corner",
       kFullScreen,
       R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "offset": [-10, -10], "size": [200, 100])",
       "",
       {{870, 1810}, {1070, 1910}}},
      {"stretched across a fixed parent",
       R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "offset": [100, 200], "size": [400, 400])",
       R"("anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "offset": [0, 10], "size": [0, 50])",
       "",
       {{100, 210}, {500, 260}}},
      {"inside a parent scaled by half",
       R"("size": [400, 400])",
       R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [100, 100])",
       R"("scale": [0.5, 0.5, 1], )",
       {{440, 860}, {490, 910}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.parentRt, c.childRt, c.parentExtra);
    EXPECT_EQ(rectOf("UI/P/C"), c.expected);
  }
}

TEST_F(UiLayout, AnchoredPositionIsAViewOfTheObjectsPlace) {
  load(
      kFullScreen,
      R"("anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "offset": [-30, 40], "size": [100, 100])");
  auto& rt = *obj("UI/P/C").getComponent<AnchoredRect>();
  EXPECT_EQ(rt.offset(), Vec2(-30, 40));
  EXPECT_EQ(rt.screenRect(), (Rect{{950, 40}, {1050, 140}}));

  rt.setOffset({-10, 0});
  EXPECT_EQ(rt.screenRect(), (Rect{{970, 0}, {1070, 100}}));

  // An animation or a teleport moves the object itself; the anchored position follows.
  Object& c = obj("UI/P/C");
  c.setLocalPosition(c.localPosition() + Vec3(0, 25, 0));
  EXPECT_EQ(rt.offset(), Vec2(-10, 25));
  EXPECT_EQ(rt.screenRect().min.y, 25);
}

// Moving one widget onto another by world position (the character screen's markers) lands it on that widget.
TEST_F(UiLayout, WorldPositionsOfWidgetsMatchTheirPlaceOnScreen) {
  loadJson(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Slot", "components": [{"type": "AnchoredRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "offset": [200, 300], "size": [80, 80]}]},
    {"name": "Group", "components": [{"type": "AnchoredRect", "offset": [100, -50], "size": [500, 500]}], "children": [
      {"name": "Marker", "components": [{"type": "AnchoredRect", "size": [80, 80]}]}]}]}]})");
  Object& marker = obj("UI/Group/Marker");
  marker.setPosition(obj("UI/Slot").position());
  EXPECT_EQ(screenRectOf(marker), screenRectOf(obj("UI/Slot")));
}

TEST_F(UiLayout, AnObjectWithoutARectangleStretchesOverItsParent) {
  load(
      R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "offset": [100, 200], "size": [400, 300])",
      R"("size": [10, 10])");
  Object& plain = engine->createObject("Plain");
  plain.setParent(&obj("UI/P"), false);
  plain.setLocalPosition({200, 150, 0});  // the parent's centre, from its top-left pivot
  EXPECT_EQ(screenRectOf(plain), (Rect{{100, 200}, {500, 500}}));
}

TEST_F(UiLayout, ACanvasCoversTheWholeReferenceScreen) {
  load(kFullScreen, kFullScreen, R"("position": [0, 0, 0], )");
  // The canvas object is moved on purpose: its own position must not shift the canvas or anything
  // inside it, since a canvas is fixed to the screen.
  obj("UI").setLocalPosition({300, 300, 0});
  EXPECT_EQ(screenRectOf(obj("UI")), (Rect{{0, 0}, {1080, 1920}}));
  EXPECT_EQ(rectOf("UI/P/C"), (Rect{{0, 0}, {1080, 1920}}));
}

}  // namespace bf::test

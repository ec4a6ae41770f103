// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace bf::test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UiPointer : public UiFixture {
 protected:
  // The widget that took the press, which may be a child of the control; "-" stands for nothing
  // hit.
  std::string hitPath(Vec2 at) {
    Object* o = ui().hitTest(at).object;
    return o ? o->path() : "-";
  }
  // Can be "-" even when a widget was hit, as with a panel's background image, which stops the
  // press without acting on it.
  std::string controlPath(Vec2 at) {
    Selectable* s = ui().hitTest(at).control;
    return s ? s->object().path() : "-";
  }
  // Runs from the bottom to the top, so the last name is the canvas that gets the first chance at
  // a press.
  std::vector<std::string> canvasNames() {
    std::vector<std::string> out;
    for (Canvas* c : ui().canvasesInDrawOrder()) out.push_back(c->object().name());
    return out;
  }
};

// What a press at each point reaches: the topmost widget that takes presses, and its control.
TEST_F(UiPointer, HitsTheTopmostWidgetUnderThePointer) {
  // Object and control are checked apart because they can differ: at 380, 300 the icon is hit but
  // its button is the control. Rectangles leave out their right edge, so x 740, where the play
  // button ends, already belongs to the panel.
  struct Case {
    const char* what;
    Vec2 at;
    const char* object;
    const char* control;
  } cases[] = {
      {"an overlay canvas is above one drawn by a camera, whatever their orders",
       {540, 300},
       "Menu/Panel/Play",
       "Menu/Panel/Play"},
      {"a child image passes the press to its button", {380, 300}, "Menu/Panel/Play/Icon", "Menu/Panel/Play"},
      {"a label that takes no presses is looked through", {700, 300}, "Menu/Panel/Play", "Menu/Panel/Play"},
      {"the right edge belongs to what lies beyond", {740, 300}, "Menu/Panel", "-"},
      {"a panel's image takes the press but has no control", {540, 200}, "Menu/Panel", "-"},
      {"an inactive button is not there", {540, 700}, "Menu/Panel", "-"},
      {"a button that is not interactable is still hit",
       {540, 500},
       "Menu/Panel/Locked",
       "Menu/Panel/Locked"},
      {"where the overlay has nothing, the camera's canvas", {540, 1100}, "World/Back", "World/Back"},
      {"nothing at all", {100, 1200}, "-", "-"},
      {"off the screen", {-1, -1}, "-", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hitPath(c.at), c.object);
    EXPECT_EQ(controlPath(c.at), c.control);
  }
}

TEST_F(UiPointer, CanvasOrderDecidesWhichIsOnTop) {
  EXPECT_THAT(canvasNames(), ElementsAre("World", "Menu"));

  obj("Popup").setActive(true);  // sorting order 5, though first in the scene
  EXPECT_THAT(canvasNames(), ElementsAre("World", "Menu", "Popup"));
  EXPECT_EQ(hitPath({540, 300}), "Popup/Ok");

  auto& world = widget<Canvas>("World");
  world.camera = nullptr;  // a camera canvas without a camera is drawn as an overlay
  EXPECT_THAT(canvasNames(), ElementsAre("Menu", "Popup", "World"));
  EXPECT_EQ(hitPath({540, 300}), "World/Under");

  world.drawOrder = 5;  // a tie goes by scene order
  EXPECT_THAT(canvasNames(), ElementsAre("Menu", "Popup", "World"));
  world.drawOrder = 0;
  EXPECT_THAT(canvasNames(), ElementsAre("Menu", "World", "Popup"));

  widget<Canvas>("Popup").setEnabled(false);
  EXPECT_THAT(canvasNames(), ElementsAre("Menu", "World"));
}

TEST_F(UiPointer, PressBindingsOnPointerDownAndReleaseBindingsOnPointerUp) {
  auto& play = widget<Button>("Menu/Panel/Play");
  Vec2 at = centre("Menu/Panel/Play");
  pointer(at, true);
  EXPECT_THAT(calls(), ElementsAre("play down"));
  EXPECT_TRUE(play.isPressed());
  EXPECT_FLOAT_EQ(widget<Image>("Menu/Panel/Play").drawColor().r, 0.5f);  // the pressed colour

  // Each call runs another frame with the button still down; a press must fire on the change and
  // not on the state.
  for (int i = 0; i < 5; ++i) pointer(at, true);  // held: no further press
  EXPECT_THAT(calls(), IsEmpty());
  EXPECT_TRUE(play.isPressed());

  pointer(at, false);
  EXPECT_THAT(calls(), ElementsAre("play up"));
  EXPECT_FALSE(play.isPressed());
  // Lifting the pointer ends the press but not the selection that the press made.
  EXPECT_EQ(play.state(), Selectable::State::Selected);
}

// A held steering button must let go even when the finger slides off it before lifting.
TEST_F(UiPointer, EveryPressIsFollowedByOneReleaseWhereverThePointerEnds) {
  engine->input().setTouches(1);  // the finger and the mouse press it emulates are one press
  pointer(centre("Menu/Left"), true);
  pointer({900, 1000}, true);
  pointer({540, 300}, true);  // over another button: it is not pressed
  // The control stays pressed with the pointer far outside it, over another button, because the
  // release is owed to the control that took the press.
  EXPECT_TRUE(widget<Button>("Menu/Left").isPressed());
  pointer({540, 300}, false);
  // Had the release gone to whatever lies under the pointer, "play up" would appear here and the
  // held button would never let go.
  EXPECT_THAT(calls(), ElementsAre("hold on", "hold off"));
}

TEST_F(UiPointer, AButtonThatCannotInteractTakesNoPress) {
  tap(centre("Menu/Panel/Locked"));
  EXPECT_THAT(calls(), IsEmpty());
  EXPECT_EQ(widget<Button>("Menu/Panel/Locked").state(), Selectable::State::Disabled);

  auto& play = widget<Button>("Menu/Panel/Play");
  play.interactable = false;
  tap(centre("Menu/Panel/Play"));
  // Interactable is put back before the component is disabled, so the second tap tests only the
  // disabled component.
  play.interactable = true;
  play.setEnabled(false);
  tap(centre("Menu/Panel/Play"));
  EXPECT_THAT(calls(), IsEmpty());
  // A refused press must not select the button either.
  EXPECT_EQ(ui().selected(), nullptr);
}

// The controls act on the frame's physics: their bindings run before its physics steps.
TEST_F(UiPointer, BindingsRunBeforeTheFramesPhysicsSteps) {
  // A short step makes sure that physics steps fall within the frame, and the probe is told to
  // record them beside the callbacks, so one list shows the order of both.
  engine->time().setFixedStep(0.005f);
  obj("Probe").getComponent<UiProbe>()->recordSteps = true;
  pointer(centre("Menu/Panel/Play"), true);
  // Kept in a variable because a second read would come back empty. The size is asserted first so
  // that the indexing below stays in range.
  auto seen = calls();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], "play down");
  EXPECT_EQ(seen[1], "step");
}

TEST_F(UiPointer, APressAndReleaseInOneFrameIsOneClick) {
  Input& in = engine->input();
  // Feeds the input by hand, since the pointer helper runs a frame for each state. The button is
  // up again by the time the frame runs, so looking only at its final state would miss the click.
  in.beginFrame();
  in.setPointer(centre("Menu/Panel/Play"));
  in.setPointerButton(true);
  in.setPointerButton(false);
  engine->frame();
  EXPECT_THAT(calls(), ElementsAre("play down", "play up"));
}

TEST_F(UiPointer, APressSelectsItsControlAndAPressElsewhereClearsTheSelection) {
  tap(centre("Menu/Panel/Play"));
  EXPECT_EQ(ui().selected(), &widget<Button>("Menu/Panel/Play"));
  EXPECT_TRUE(widget<Button>("Menu/Panel/Play").isSelected());

  auto& left = widget<Button>("Menu/Left");
  ui().setSelected(&left);
  EXPECT_EQ(ui().selected(), &left);
  EXPECT_FALSE(widget<Button>("Menu/Panel/Play").isSelected());

  tap({540, 200});  // the panel: no control
  EXPECT_EQ(ui().selected(), nullptr);

  ui().setSelected(&left);
  // The selection was put back on the left button first, which shows that a locked control clears
  // it and does not merely leave it empty.
  tap(centre("Menu/Panel/Locked"));  // a control that cannot be selected
  EXPECT_EQ(ui().selected(), nullptr);
}

TEST_F(UiPointer, TheSelectionReadsAsEmptyOnceItsObjectIsRemoved) {
  tap(centre("Menu/Left"));
  engine->remove(obj("Menu/Left"));
  // Checked both straight after the removal and after a frame, so the selection must not hand out
  // the removed control at either point.
  EXPECT_EQ(ui().selected(), nullptr);
  engine->frame();
  EXPECT_EQ(ui().selected(), nullptr);
}

TEST_F(UiPointer, AButtonHiddenByItsOwnPressStillGetsItsRelease) {
  pointer(centre("Menu/Left"), true);
  // Hidden, the button can no longer be found by a hit test, so the release has to reach it
  // through the remembered press. Without that, whatever "hold on" started would go on for good.
  obj("Menu/Left").setActive(false);
  pointer(centre("Menu/Left"), false);
  EXPECT_THAT(calls(), ElementsAre("hold on", "hold off"));
}

// Beside the reference screen (the room of a wide window) only a canvas that spans the window takes presses:
// another's widgets parked there are unseen, and the pointer must not find them.
TEST_F(UiPointer, BesideTheScreenOnlyACanvasSpanningTheWindowIsPressed) {
  auto button = [](const char* name, float x) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "AnchoredRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "offset": [)" +
           std::to_string(x) + R"(, 100], "size": [200, 200]}, {"type": "Image"}, {"type": "Button"}]})";
  };
  loadJson(R"({"objects": [
    {"name": "Panels", "components": [{"type": "Canvas", "spansWindow": true, "drawOrder": 1}], "children": [)" +
           button("Far", -400) + "," + button("Near", 100) + R"(]},
    {"name": "Menu", "components": [{"type": "Canvas", "drawOrder": 2}], "children": [)" +
           button("Parked", -400) + "," + button("Play", 100) + R"(]}]})");
  struct Case {
    const char* what;
    Rect window;
    Vec2 at;
    const char* object;
  } cases[] = {
      {"a portrait window has no room beside the screen", {{0, 0}, {1080, 1920}}, {-300, 200}, "-"},
      {"the spanning canvas's widget in the room", {{-1167, 0}, {2247, 1920}}, {-300, 200}, "Panels/Far"},
      {"past the window's edge", {{-1167, 0}, {2247, 1920}}, {-1200, 200}, "-"},
      {"on the screen the topmost as ever", {{-1167, 0}, {2247, 1920}}, {150, 200}, "Menu/Play"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui().setWindowArea(c.window);
    EXPECT_EQ(hitPath(c.at), c.object);
  }
}

}  // namespace bf::test

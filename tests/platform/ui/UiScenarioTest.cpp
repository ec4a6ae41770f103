// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>

#include <fmt/core.h>
#include <sstream>

#include "UiFixture.h"
#include "platform/app/Scenario.h"

namespace bf::test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UiScenario : public UiFixture {
 protected:
  std::vector<json> run(const std::string& script, bool expectOk = true) {
    return runScenario(script, expectOk);
  }
};

TEST_F(UiScenario, ClickRunsPressThenReleaseBindingsAndSelectsTheButton) {
  auto out = run(R"([
    {"click": "Menu/Panel/Play"},
    {"selected": true},
    {"get": "Menu/Panel/Play", "field": "Button.interactable"}
  ])");
  EXPECT_THAT(calls(), ElementsAre("play down", "play up"));
  EXPECT_EQ(out[1]["value"], "Menu/Panel/Play");
  EXPECT_EQ(out[2]["value"], true);
}

// A click the pointer could not make is refused: nothing runs and the log says why.
TEST_F(UiScenario, ClickOnAButtonThatCannotInteractIsRefused) {
  // The cases share one scene, so a setup stays in force for later cases; no two use the same
  // widget. Running zero frames is a setup that changes nothing.
  struct Case {
    const char* setup;
    const char* path;
    const char* line;
  } cases[] = {
      {R"({"frames": 0})", "Menu/Panel/Locked",
       "[ui] click on \"Menu/Panel/Locked\" refused: it is not interactable"},
      {R"({"set": "Menu/Panel/Play", "field": "Button.interactable", "value": false})", "Menu/Panel/Play",
       "[ui] click on \"Menu/Panel/Play\" refused: it is not interactable"},
      {R"({"set": "Menu/Left", "field": "active", "value": false})", "Menu/Left",
       "[ui] click on \"Menu/Left\" refused: it is not active"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Doubled braces are fmt's escape for literal ones. The script must still succeed: a refused
    // click is logged, not reported as a failed step.
    run(fmt::format(R"([{}, {{"click": "{}"}}])", c.setup, c.path));
    EXPECT_THAT(calls(), IsEmpty());
    EXPECT_TRUE(logged(c.line));
  }
}

TEST_F(UiScenario, PointerStepsHoldDragAndLetGo) {
  auto out = run(R"([
    {"pointer_down": "Menu/Volume"},
    {"frames": 1},
    {"pointer_move": [725, 1260]},
    {"frames": 1},
    {"get": "Menu/Volume", "field": "Slider.value"},
    {"pointer_up": [140, 1260]},
    {"frames": 1},
    {"get": "Menu/Volume", "field": "Slider.value"},
    {"pointer_down": "Menu/Left"},
    {"frames": 3},
    {"pointer_up": true},
    {"frames": 1}
  ])");
  EXPECT_EQ(out[0]["at"], json::parse("[540, 1260]"));
  EXPECT_FLOAT_EQ(out[4]["value"].get<float>(), 0.75f);
  EXPECT_FLOAT_EQ(out[7]["value"].get<float>(), 0.0f);
  EXPECT_THAT(calls(), ElementsAre("value 0.75", "value 0", "hold on", "hold off"));
}

TEST_F(UiScenario, WidgetStateIsReadAndSetThroughTheirFields) {
  auto out = run(R"([
    {"set": "Menu/Volume", "field": "Slider.value", "value": 0.25},
    {"set": "Menu/Panel/Stat", "field": "Dropdown.value", "value": 1},
    {"get": "Menu/Panel/Stat", "field": "Dropdown.captionText"},
    {"get": "Menu/Panel/Stat/Caption", "field": "Text.text"},
    {"set": "Menu/Entry", "field": "InputField.text", "value": "12345678"},
    {"call": "Menu/Entry", "op": "InputField.EndEdit"},
    {"set": "Menu/Panel/Play/Label", "field": "Text.text", "value": "Réessayer"},
    {"get": "Menu/Panel/Play/Label", "field": "Text.text"}
  ])");
  EXPECT_EQ(out[2]["value"], "Control");
  EXPECT_EQ(out[3]["value"], "Control");
  EXPECT_EQ(out[7]["value"], "Réessayer");
  // Setting a field runs the widget's binding as well. Of the eight characters set, five reach the
  // entry's binding.
  EXPECT_THAT(calls(), ElementsAre("value 0.25", "index 1", "12345"));
}

TEST_F(UiScenario, BadPointerStepsPrintAnError) {
  auto out = run(R"([{"pointer_down": "Menu/Nope"}])", false);
  EXPECT_EQ(out[0]["error"], "no object at path \"Menu/Nope\"");
  out = run(R"([{"pointer_move": [1, 2, 3, 4]}])", false);
  EXPECT_THAT(out[0]["error"].get<std::string>(), ::testing::HasSubstr("expected a path or a point"));
}

}  // namespace bf::test

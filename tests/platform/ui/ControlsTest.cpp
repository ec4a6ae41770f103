// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>

#include <fstream>

#include "UiFixture.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bf::test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds nothing to UiFixture; it gives these tests a suite name of their own, which TEST_F takes
// from the class.
class UiControls : public UiFixture {};

// The track of "Menu/Volume" runs from x 140 to 940 at y 1260; its 60-wide grip keeps on it, so the grip's
// centre travels from 170 to 910.
TEST_F(UiControls, APressPutsTheSliderValueUnderThePointer) {
  struct Case {
    const char* what;
    float min, max;
    bool whole;
    SliderDirection direction;
    Vec2 at;
    float expected;
  } cases[] = {
      {"a quarter along", 0, 1, false, SliderDirection::LeftToRight, {355, 1260}, 0.25f},
      {"right to left", 0, 1, false, SliderDirection::RightToLeft, {355, 1260}, 0.75f},
      {"another range", -80, 20, false, SliderDirection::LeftToRight, {540, 1260}, -30},
      {"whole numbers round", 0, 10, true, SliderDirection::LeftToRight, {396, 1260}, 3},
  };
  auto& slider = widget<Slider>("Menu/Volume");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    slider.minValue = c.min;
    slider.maxValue = c.max;
    slider.wholeNumbers = c.whole;
    slider.direction = c.direction;
    tap(c.at);
    EXPECT_FLOAT_EQ(slider.value(), c.expected);
  }
}

TEST_F(UiControls, DraggingTheSliderReportsEachNewValue) {
  auto& slider = widget<Slider>("Menu/Volume");
  pointer({540, 1260}, true);  // where the value already is: no change, no call
  pointer({725, 1260}, true);
  pointer({725, 1700}, true);  // off the track, same place along it
  pointer({2000, 1260}, true);
  pointer({-50, 1260}, true);
  pointer({-50, 1260}, false);
  EXPECT_THAT(calls(), ElementsAre("value 0.75", "value 1", "value 0"));
  EXPECT_EQ(slider.value(), 0);
  EXPECT_EQ(slider.handleRect(), (Rect{{140, 1230}, {200, 1290}})) << "on the track, not over its end";
  slider.setValue(1);
  EXPECT_EQ(slider.handleRect(), (Rect{{880, 1230}, {940, 1290}}));
}

TEST_F(UiControls, SettingTheSliderValueClampsAndReportsOnlyChanges) {
  auto& slider = widget<Slider>("Menu/Volume");
  slider.setValue(0.5f);
  slider.setValue(3);
  slider.setValue(3);
  slider.setValueWithoutNotify(0.2f);
  EXPECT_THAT(calls(), ElementsAre("value 1"));
  EXPECT_FLOAT_EQ(slider.value(), 0.2f);
  EXPECT_EQ(slider.fillRect(), (Rect{{140, 1230}, {318, 1290}}));
}

// The scene's values are set before creation in whatever order; the value is fitted at creation, silently.
TEST_F(UiControls, SceneValuesOutsideTheRangeAreFittedAtCreationWithoutACall) {
  loadJson(R"({"objects": [{"name": "Probe", "components": [{"type": "UiProbe"}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "S", "components": [{"type": "Slider", "value": 7.6, "maxValue": 5, "wholeNumbers": true,
        "onValueChanged": [{"target": "Probe", "call": "UiProbe.Value"}]}]},
      {"name": "D", "components": [{"type": "Dropdown", "value": 9, "options": ["a", "b"],
        "onValueChanged": [{"target": "Probe", "call": "UiProbe.Index"}]}]}]}]})");
  // 7.6 is over the maximum of 5, and index 9 is past the last of two options, so they become 5
  // and 1. Both widgets have a callback bound, which is what makes the empty list of calls
  // meaningful.
  EXPECT_EQ(widget<Slider>("UI/S").value(), 5);
  EXPECT_EQ(widget<Dropdown>("UI/D").value(), 1);
  EXPECT_THAT(calls(), IsEmpty());
}

TEST_F(UiControls, ADropdownListTakesTheNextPress) {
  auto& stat = widget<Dropdown>("Menu/Panel/Stat");
  EXPECT_EQ(widget<Text>("Menu/Panel/Stat/Caption").text, u"Speed");

  tap(centre("Menu/Panel/Stat"));
  EXPECT_TRUE(stat.isExpanded());
  // Rows are 80 high and 400 wide, so the third one, index 2, covers y 300 to 380. The press at y
  // 340 lands inside it.
  EXPECT_EQ(stat.optionRect(2), (Rect{{340, 300}, {740, 380}}));
  tap({540, 340});  // the third row, over the play button
  EXPECT_FALSE(stat.isExpanded());
  EXPECT_EQ(stat.value(), 2);
  EXPECT_EQ(stat.captionText(), u"Lives");
  EXPECT_EQ(widget<Text>("Menu/Panel/Stat/Caption").text, u"Lives");
  // Only the choice is reported: the open list swallowed the press, and the play button beneath it
  // got nothing.
  EXPECT_THAT(calls(), ElementsAre("index 2"));

  tap(centre("Menu/Panel/Stat"));
  tap({100, 1200});  // away from the list: it closes, nothing else happens
  EXPECT_FALSE(stat.isExpanded());
  EXPECT_EQ(stat.value(), 2);
  // Shows that the closed list no longer blocks the button it had covered.
  tap(centre("Menu/Panel/Play"));
  EXPECT_THAT(calls(), ElementsAre("play down", "play up"));
}

TEST_F(UiControls, DropdownValueAndCaptionText) {
  auto& stat = widget<Dropdown>("Menu/Panel/Stat");
  // An index past the end is cut to the last option, so 7 becomes 2 and is reported as such.
  stat.setValue(7);
  EXPECT_EQ(stat.value(), 2);
  stat.setCaptionText(u"Control");
  EXPECT_EQ(stat.value(), 1);
  // An unknown caption keeps the value, fires no callback and leaves a log message naming the
  // dropdown and the text.
  stat.setCaptionText(u"Luck");
  EXPECT_EQ(stat.value(), 1);
  EXPECT_TRUE(logged("[ui] dropdown \"Menu/Panel/Stat\" has no option \"Luck\""));
  EXPECT_THAT(calls(), ElementsAre("index 2", "index 1"));

  // The options can shrink after a choice was made; with none left, the value reads 0 and the
  // caption is empty.
  stat.options.clear();
  EXPECT_EQ(stat.value(), 0);
  EXPECT_EQ(stat.captionText(), u"");
}

TEST_F(UiControls, AListNearTheBottomOpensUpwards) {
  auto& stat = widget<Dropdown>("Menu/Panel/Stat");
  obj("Menu/Panel/Stat").setParent(&obj("Menu"), false);
  obj("Menu/Stat").getComponent<AnchoredRect>()->setOffset({540, 1800});
  EXPECT_EQ(stat.optionRect(0), (Rect{{340, 1520}, {740, 1600}}));
  EXPECT_EQ(stat.optionRect(2), (Rect{{340, 1680}, {740, 1760}}));
}

TEST_F(UiControls, AnInputFieldEditsWhileSelectedAndReportsItsTextWhenLeft) {
  auto& entry = widget<InputField>("Menu/Entry");
  tap(centre("Menu/Entry"));
  EXPECT_TRUE(entry.isFocused());
  // The field's limit is 5, so only "hello" is kept. The label shows it at once, but the callback
  // waits until the field is left.
  entry.typeText(u"hello world");
  EXPECT_EQ(entry.text(), u"hello");
  EXPECT_EQ(widget<Text>("Menu/Entry/Text").text, u"hello");
  EXPECT_THAT(calls(), IsEmpty());

  tap(centre("Menu/Panel/Play"));
  // The order matters: the edit is finished before the button's own press runs, so a button that
  // uses the text gets the final one.
  EXPECT_THAT(calls(), ElementsAre("hello", "play down", "play up"));
  EXPECT_FALSE(entry.isFocused());
}

// The limit counts 16-bit units but never keeps half of a character.
TEST_F(UiControls, InputFieldLimitAndDeletionKeepCharactersWhole) {
  auto& entry = widget<InputField>("Menu/Entry");
  // The emoji takes two 16-bit units, which makes 6 against a limit of 5. Cutting at 5 would leave
  // half a pair, so the whole character goes. A limit of 0 means no limit, and deleting then
  // removes both units together.
  entry.setText(u"abcd\U0001F600");
  EXPECT_EQ(entry.text(), u"abcd");
  entry.characterLimit = 0;
  entry.setText(u"ab\U0001F600");
  EXPECT_EQ(entry.text().size(), 4u);
  entry.deleteBackward();
  EXPECT_EQ(entry.text(), u"ab");
  entry.EndEdit();
  EXPECT_THAT(calls(), ElementsAre("ab"));
}

TEST_F(UiControls, LabelNumberHelpers) {
  struct Case {
    // The lambdas capture nothing, so they convert to a plain function pointer.
    void (*set)(Text&);
    const char16_t* expected;
  } cases[] = {
      {[](Text& t) { t.SetInt(-12); }, u"-12"},
      {[](Text& t) { t.SetFloat(1.05f); }, u"1.05"},
      {[](Text& t) { t.SetFloat(20.0f); }, u"20"},
      {[](Text& t) { t.SetFloat(0.1f); }, u"0.1"},
      {[](Text& t) { t.SetText(std::string_view("Max Speed")); }, u"Max Speed"},
  };
  auto& label = widget<Text>("Menu/Panel/Play/Label");
  for (const auto& c : cases) {
    c.set(label);
    EXPECT_EQ(label.text, c.expected);
  }
}

TEST_F(UiControls, BadWidgetValuesInASceneFileNameTheFieldAndTheChoices) {
  TempDir dir;
  std::string file = dir.str() + "/bad.json";
  // The stream is a temporary, destroyed at the end of this statement, so the file is written out
  // and closed before the engine reads it.
  std::ofstream(file) << R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Icon", "components": [{"type": "Image", "shape": "hexagon"}]}]}]})";
  Status s = engine->loadSceneFileNow(file);
  ASSERT_FALSE(s.ok());
  EXPECT_THAT(s.error(), ::testing::HasSubstr("Image.shape"));
  EXPECT_THAT(s.error(), ::testing::HasSubstr("expected one of \"rect\", \"rounded\""));
  EXPECT_TRUE(engine->resolvePath("Menu"));  // the loaded scene stays
}

}  // namespace bf::test

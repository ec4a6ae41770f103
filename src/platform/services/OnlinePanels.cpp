// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/OnlinePanels.h"

#include <fmt/core.h>

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/services/OnlineGameServices.h"
#include "platform/services/ServicePanels.h"
#include "platform/services/ServicesSystem.h"
#include "platform/services/Widgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiSystem.h"

namespace bf {

namespace {

using widgets::Box;

const Color kBackdrop{0.0f, 0.02f, 0.0f, 0.85f};
const Color kWindow{0.02f, 0.07f, 0.03f, 0.97f};
const Color kRow{0.08f, 0.1f, 0.09f, 1.0f};
const Color kRowMine{0.05f, 0.3f, 0.12f, 1.0f};
const Color kRowPending{0.22f, 0.2f, 0.05f, 1.0f};
const Color kBright{0.55f, 1.0f, 0.6f, 1.0f};
const Color kDim{0.55f, 0.65f, 0.58f, 1.0f};
const Color kWarn{1.0f, 0.75f, 0.35f, 1.0f};
const Color kButton{0.1f, 0.45f, 0.2f, 1.0f};
const Color kTab{0.06f, 0.2f, 0.1f, 1.0f};

OnlineGameServices* online(Engine& engine) {
  return engine.system<ServicesSystem>().online();
}

Object& window(Engine& engine, const std::string& name, const std::string& title) {
  Object& root = widgets::screen(engine, name, kPanelSortingOrder);
  widgets::fill(widgets::child(root, "Backdrop", Box::fill()), kBackdrop);
  Object& w = widgets::child(root, "Window", Box::fill(40));
  widgets::fill(w, kWindow).shape = ImageShape::Rounded;
  widgets::label(widgets::child(w, "Title", Box::strip(40, 100, 40)), title, 64, kBright);
  return w;
}

Object& buttonAt(Object& parent, Object& target, const std::string& name, Vec2 centre, Vec2 size,
                 const std::string& type, const std::string& op, const std::string& text,
                 Color color = kButton) {
  Object& b = widgets::child(parent, name, Box::at(centre, size));
  widgets::fill(b, color).shape = ImageShape::Rounded;
  widgets::button(b, target, type, op);
  widgets::label(widgets::child(b, "Label", Box::fill()), text, 40, kBright).catchesPointer = false;
  return b;
}

}  // namespace

// --- the sign-in prompt
// ----------------------------------------------------------------------------------------

void SignInPrompt::Submit() {
  OnlineGameServices* client = online(engine());
  InputField* field = object().findInSubtree<InputField>();
  if (!client || !field || field->text().empty()) return;
  client->chooseName(toUtf8(field->text()));
}

void SignInPrompt::onFirstActivation() {
  // Typing goes straight into the name, whatever the scene under the prompt selected as it started; the
  // arrows and the gamepad move on to the buttons.
  if (auto* field = object().findInSubtree<InputField>()) engine().system<UiSystem>().setSelected(field);
}

void SignInPrompt::Later() {
  engine().log().info("[online] the player plays on without signing in");
  engine().remove(object());
}

void SignInPrompt::describe(Describe<SignInPrompt>& d) {
  d.op("Submit", &SignInPrompt::Submit).op("Later", &SignInPrompt::Later);
}

BF_COMPONENT(SignInPrompt)

Object& openSignInPrompt(Engine& engine, const std::string& problem, const std::string& name) {
  Object& w = window(engine, "SignInPanel", "Sign in");
  Object& root = *w.parent();
  root.addComponent<SignInPrompt>();
  widgets::label(widgets::child(w, "Explain", Box::strip(200, 200, 60)),
                 "Choose the name the boards show: 3 to 16 letters, digits, _ or -", 38, kDim);
  Object& box = widgets::child(w, "Name", Box::strip(460, 130, 80));
  widgets::fill(box, kRow).shape = ImageShape::Rounded;
  auto& field = box.addComponent<InputField>();
  field.characterLimit = 16;
  field.textComponent = &widgets::label(widgets::child(box, "Text", Box::fill(20)), "", 56, kBright);
  field.setText(toU16(name));
  widgets::label(widgets::child(w, "Problem", Box::strip(620, 100, 60)), problem, 40, kWarn);
  buttonAt(w, root, "OK", {500, 860}, {400, 120}, "SignInPrompt", "Submit", "OK");
  buttonAt(w, root, "Offline", {500, 1020}, {400, 120}, "SignInPrompt", "Later", "Play offline", kTab);
  return root;
}

// --- the online board
// ------------------------------------------------------------------------------------------

void OnlineBoardPanel::ShowGlobal() {
  if (auto* c = online(engine())) c->showBoard("all");
}

void OnlineBoardPanel::ShowDaily() {
  if (auto* c = online(engine())) c->showBoard("daily/" + dayKeyToday());
}

void OnlineBoardPanel::ShowCharacter() {
  if (auto* c = online(engine())) c->showBoard("character/" + std::to_string((character + 1) % 3));
}

void OnlineBoardPanel::ShowAroundMe() {
  if (auto* c = online(engine())) c->showBoard("all", true);
}

void OnlineBoardPanel::Watch(int row) {
  OnlineGameServices* c = online(engine());
  if (!c || row < 1 || row > int(runs.size()) || runs[size_t(row - 1)] == 0) return;
  c->watch(runs[size_t(row - 1)]);
}

std::string OnlineBoardPanel::dayKeyToday() {
  const auto day =
      std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  return fmt::format("{:04}-{:02}-{:02}", int(day.year()), unsigned(day.month()), unsigned(day.day()));
}

void OnlineBoardPanel::describe(Describe<OnlineBoardPanel>& d) {
  d.op("ShowGlobal", &OnlineBoardPanel::ShowGlobal)
      .op("ShowDaily", &OnlineBoardPanel::ShowDaily)
      .op("ShowCharacter", &OnlineBoardPanel::ShowCharacter)
      .op("ShowAroundMe", &OnlineBoardPanel::ShowAroundMe)
      .op("Watch", &OnlineBoardPanel::Watch);
}

BF_COMPONENT(OnlineBoardPanel)

Object& openOnlineBoardPanel(Engine& engine, const BoardView& view) {
  Object& w = window(engine, "OnlineBoardPanel", view.title);
  Object& root = *w.parent();
  root.addComponent<ServicesPanel>();
  auto& panel = root.addComponent<OnlineBoardPanel>();
  panel.character = view.character;
  const struct {
    const char *name, *op, *text, *tab;
  } tabs[] = {{"TabGlobal", "ShowGlobal", "GLOBAL", "global"},
              {"TabDaily", "ShowDaily", "DAILY", "daily"},
              {"TabCharacter", "ShowCharacter", "SHAPE", "character"},
              {"TabAround", "ShowAroundMe", "AROUND ME", "around"}};
  for (int i = 0; i < 4; ++i)
    buttonAt(w, root, tabs[i].name, {125.0f + 250.0f * float(i), 190}, {230, 90}, "OnlineBoardPanel",
             tabs[i].op, tabs[i].text, view.tab == tabs[i].tab ? kButton : kTab);
  constexpr float kTop = 260, kHeight = 96, kGap = 8;
  if (view.rows.empty())
    widgets::label(widgets::child(w, "Empty", Box::strip(kTop, kHeight, 30)), view.empty, 40, kDim);
  for (size_t i = 0; i < view.rows.size() && i < size_t(kBoardRows); ++i) {
    const BoardRow& r = view.rows[i];
    Object& row = widgets::child(w, fmt::format("Row{}", i + 1),
                                 Box::strip(kTop + float(i) * (kHeight + kGap), kHeight, 30));
    widgets::fill(row, r.run == 0 ? kRowPending : r.mine ? kRowMine : kRow);
    auto cell = [&](const char* name, float from, float to, const std::string& text, TextAlign align,
                    Color c) {
      widgets::label(
          widgets::child(row, name, Box{Vec2(from, 0), Vec2(to, 1), Vec2(0.5f), Vec2(-20, 0), Vec2(0)}), text,
          38, c, align);
    };
    cell("Rank", 0.0f, 0.14f, r.rank, TextAlign::Left, kDim);
    cell("Player", 0.14f, 0.55f, r.player, TextAlign::Left, kBright);
    cell("Score", 0.55f, r.run ? 0.78f : 1.0f, r.score, TextAlign::Right, r.run ? kBright : kWarn);
    panel.runs.push_back(r.run);
    if (r.run)
      buttonAt(row, root, "Watch", {845, 48}, {170, 76}, "OnlineBoardPanel", "Watch", "WATCH")
          .getComponent<Button>()
          ->onRelease.calls.back()
          .args = json::array({int(i + 1)});
  }
  widgets::label(widgets::child(w, "Notice", Box::strip(1600, 90, 40)), view.notice, 36, kWarn);
  buttonAt(w, root, "Close", {500, 1760}, {400, 110}, "ServicesPanel", "Close", "Close");
  return root;
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/ServicePanels.h"
#include "platform/core/Translation.h"

#include <fmt/core.h>

#include "platform/core/Engine.h"
#include "platform/services/Widgets.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace bf {

namespace {

using widgets::Box;

const Color kBackdrop{0.0f, 0.02f, 0.0f, 0.85f};
const Color kWindow{0.02f, 0.07f, 0.03f, 0.97f};
const Color kRowLocked{0.08f, 0.1f, 0.09f, 1.0f};
const Color kRowUnlocked{0.05f, 0.3f, 0.12f, 1.0f};
const Color kBright{0.55f, 1.0f, 0.6f, 1.0f};
const Color kDim{0.55f, 0.65f, 0.58f, 1.0f};
const Color kButton{0.1f, 0.45f, 0.2f, 1.0f};

// Rows start 102 units apart (96 + 6). The first is at 170; the fifteenth starts at 170 + 14 * 102
// = 1598 and ends at 1694, short of the close button placed at 1760. Changing one of these numbers
// means checking kTableRows again.
constexpr float kRowTop = 170, kRowHeight = 96, kRowGap = 6;
constexpr int kTableRows = 15;  // what fits between the title and the close button

// The panel's screen, window, title and close button; returns the window, under which the rows go.
Object& frame(Engine& engine, const std::string& name, const std::string& title) {
  Object& root = widgets::screen(engine, name, kPanelSortingOrder);
  root.addComponent<ServicesPanel>();
  // Escape (a gamepad's Back) puts the panel away as its Close button does.
  root.getComponent<Canvas>()->onCancel.calls.push_back(
      EventCall{Ref<Object>(&root), "ServicesPanel", "Close"});
  // The backdrop takes every press, so nothing under the panel reacts while it is open.
  widgets::fill(widgets::child(root, "Backdrop", Box::fill()), kBackdrop);
  Object& window = widgets::child(root, "Window", Box::fill(40));
  widgets::fill(window, kWindow).shape = ImageShape::Rounded;
  widgets::label(widgets::child(window, "Title", Box::strip(40, 100, 40)), title, 64, kBright);
  Object& close = widgets::child(window, "Close", Box::at({500, 1760}, {400, 110}));
  widgets::fill(close, kButton).shape = ImageShape::Rounded;
  widgets::button(close, root, "ServicesPanel", "Close");
  widgets::label(widgets::child(close, "Label", Box::fill()), tr("Close"), 48, kBright).catchesPointer =
      false;
  return window;
}

// `index` counts from 0 and alone decides the vertical place, so two rows given the same index
// would overlap.
Object& row(Object& window, const std::string& name, int index, Color color) {
  Object& r = widgets::child(window, name,
                             Box::strip(kRowTop + float(index) * (kRowHeight + kRowGap), kRowHeight, 30));
  widgets::fill(r, color);
  return r;
}

// A label in one corner of a row: left or right part, upper or lower half.
void cell(Object& r, const char* name, bool right, bool lower, const std::string& text, float size,
          Color color) {
  // The left part takes 74% of the width, and y grows downwards. Right and upper, for example,
  // spans (0.74, 0) to (1, 0.5).
  constexpr float kSplit = 0.74f;
  Box b{Vec2(right ? kSplit : 0.0f, lower ? 0.5f : 0.0f), Vec2(right ? 1.0f : kSplit, lower ? 1.0f : 0.5f),
        Vec2(0.5f), Vec2(-40, 0), Vec2(0)};
  widgets::label(widgets::child(r, name, b), text, size, color, right ? TextAlign::Right : TextAlign::Left);
}

}  // namespace

// Removes the object the component sits on, which frame makes the panel's root, so the backdrop
// goes along with the window.
void ServicesPanel::Close() {
  engine().remove(object());
}

void ServicesPanel::describe(Describe<ServicesPanel>& d) {
  // This name must match the "Close" that frame passes to widgets::button as text; the compiler
  // cannot check the pair.
  d.op("Close", &ServicesPanel::Close);
}

BF_COMPONENT(ServicesPanel)

Object& openAchievementsPanel(Engine& engine, const ServiceDefinitions& defs,
                              const std::map<std::string, int64_t>& steps) {
  Object& window = frame(engine, "AchievementsPanel", tr("Achievements"));
  int i = 0;
  for (const AchievementDef& a : defs.achievements) {
    auto it = steps.find(a.id);
    int64_t done = it == steps.end() ? 0 : it->second;
    bool unlocked = done >= a.steps;
    Object& r = row(window, a.id, i++, unlocked ? kRowUnlocked : kRowLocked);
    cell(r, "Name", false, false, a.name, 36, unlocked ? kBright : kDim);
    cell(r, "Description", false, true, a.description, 24, kDim);
    cell(r, "Steps", true, false, std::to_string(done) + " / " + std::to_string(a.steps), 34, kBright);
    cell(r, "Status", true, true, unlocked ? tr("UNLOCKED") : tr("LOCKED"), 26, unlocked ? kBright : kDim);
  }
  return *window.parent();
}

Object& openTablePanel(Engine& engine, const std::string& name, const std::string& title,
                       const std::vector<std::pair<std::string, std::string>>& rows, const std::string& empty,
                       int highlight) {
  Object& window = frame(engine, name, title);
  if (rows.empty())
    widgets::label(widgets::child(window, "Empty", Box::strip(kRowTop, kRowHeight, 30)), empty, 40, kDim);
  for (size_t i = 0; i < rows.size() && i < size_t(kTableRows); ++i) {
    Object& r =
        row(window, fmt::format("Row{}", i + 1), int(i), int(i) == highlight ? kRowUnlocked : kRowLocked);
    cell(r, "Name", false, false, rows[i].first, 36, kBright);
    cell(r, "Value", true, false, rows[i].second, 40, kBright);
  }
  return *window.parent();
}

Object& openLeaderboardPanel(Engine& engine, const LeaderboardDef& board,
                             const std::vector<std::pair<std::string, int64_t>>& best) {
  Object& window = frame(engine, "LeaderboardPanel", board.name);
  if (best.empty())
    widgets::label(widgets::child(window, "Empty", Box::strip(kRowTop, kRowHeight, 30)), tr("No scores yet"),
                   40, kDim);
  for (size_t i = 0; i < best.size() && i < size_t(kLeaderboardRows); ++i) {
    Object& r = row(window, fmt::format("Rank{}", i + 1), int(i), i == 0 ? kRowUnlocked : kRowLocked);
    cell(r, "Player", false, false, fmt::format("#{}  {}", i + 1, best[i].first), 36, kBright);
    cell(r, "Score", true, false, std::to_string(best[i].second), 40, kBright);
  }
  return *window.parent();
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/UiNavigation.h"

#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace bf {

namespace {

// How much a control out of line with the selection counts against it, per unit of distance across.
constexpr float kAcrossWeight = 2.0f;

struct Target {
  Selectable* control;
  Vec2 centre;
};

Vec2 direction(const Input& in) {
  if (in.down("ui.up")) return {0, -1};
  if (in.down("ui.down")) return {0, 1};
  if (in.down("ui.left")) return {-1, 0};
  if (in.down("ui.right")) return {1, 0};
  return {0, 0};
}

struct Targets {
  Canvas* canvas = nullptr;
  std::vector<Target> controls;
};

// The controls of the topmost navigable canvas that has any the pointer could reach, in hierarchy order.
Targets targets(const UiSystem& ui) {
  Targets out;
  auto canvases = ui.canvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend() && out.controls.empty(); ++it) {
    if (!(*it)->navigation) continue;
    out.canvas = *it;
    ui.forEachInDrawOrder(**it, [&](Object& o, const LayoutNode& node) {
      for (auto* s : o.getComponents<Selectable>()) {
        Vec2 centre = node.screenRect().center();
        if (s->canInteract() && ui.hitTest(centre).control == s) {
          out.controls.push_back({s, centre});
          break;
        }
      }
    });
  }
  return out;
}

Selectable* nearestTowards(const std::vector<Target>& all, const Target& from, Vec2 dir) {
  Vec2 across(-dir.y, dir.x);
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Target& t : all) {
    Vec2 d = t.centre - from.centre;
    float along = glm::dot(d, dir);
    if (t.control == from.control || along <= 0) continue;
    // Lowest score wins: a control 100 straight ahead scores 100, while one 50 ahead and 40 aside
    // scores 50 + 80 = 130 and loses. On a tie the earlier in hierarchy order stays.
    float score = along + kAcrossWeight * std::abs(glm::dot(d, across));
    if (score < bestScore) {
      bestScore = score;
      best = t.control;
    }
  }
  return best;
}

// What Escape runs: the cancel bindings of the innermost canvas that has any around the controls in reach (a
// panel nested in a menu's canvas, as the pause menu's options), else the navigation canvas's own.
const EventList& cancelOf(const Targets& found) {
  const Object& top = found.canvas->object();
  for (auto t = found.controls.rbegin(); t != found.controls.rend(); ++t)
    for (const Object* o = &t->control->object(); o; o = o->parent()) {
      if (const auto* c = o->getComponent<Canvas>(); c && !c->onCancel.empty()) return c->onCancel;
      if (o == &top) break;
    }
  return found.canvas->onCancel;
}

// The selected control went away. While its own panel still has controls in reach (a pager's Next hidden on
// its last page), the selection moves to the first of them; otherwise (its panel was put away) it goes back
// to the control it came from.
void bringSelectionBack(UiSystem& ui) {
  Selectable* gone = ui.selected();
  if (gone) {
    const Canvas* panel = gone->object().findInAncestors<Canvas>();
    for (const Target& t : targets(ui).controls)
      if (t.control->object().findInAncestors<Canvas>() == panel) {
        ui.replaceGoneSelection(t.control);
        return;
      }
  }
  ui.replaceGoneSelection(ui.takeWayBack());
}

}  // namespace

void UiNavigation::step(Engine& engine, UiSystem& ui) {
  if (ui.selectionGone()) bringSelectionBack(ui);
  Input& in = engine.input();
  Vec2 dir = direction(in);
  bool submit = in.down("ui.submit"), cancel = in.down("ui.cancel");
  if (dir == Vec2(0) && !submit && !cancel) {
    // A player on the keys sees where they are in a menu from its first frame.
    if (ui.keysInUse() && !ui.selected())
      if (Targets shown = targets(ui); !shown.controls.empty())
        ui.setSelected(shown.controls.front().control);
    return;
  }
  ui.setKeysInUse(true);
  Targets found = targets(ui);
  const std::vector<Target>& all = found.controls;
  if (all.empty()) return;
  if (cancel) {
    // Escape that puts a panel away is the panel's: the game under it (a paused run) does not see it too.
    const EventList& bindings = cancelOf(found);
    if (!bindings.empty()) in.takeDown("ui.cancel");
    bindings.invoke(engine);
    return;
  }
  Selectable* selected = ui.selected();
  auto current = std::find_if(all.begin(), all.end(), [&](const Target& t) { return t.control == selected; });
  if (current == all.end()) {
    ui.setSelected(all.front().control);
    return;
  }
  if (submit) {
    engine.guarded(*selected, "submit", [&] { selected->submit(); });
    return;
  }
  bool taken = false;
  engine.guarded(*selected, "navigate", [&] { taken = selected->navigate(dir); });
  if (taken) return;
  if (Selectable* next = nearestTowards(all, *current, dir)) ui.setSelected(next);
}

}  // namespace bf

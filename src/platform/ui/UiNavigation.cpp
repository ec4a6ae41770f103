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
  if (in.getKeyDown(Key::Up)) return {0, -1};
  if (in.getKeyDown(Key::Down)) return {0, 1};
  if (in.getKeyDown(Key::Left)) return {-1, 0};
  if (in.getKeyDown(Key::Right)) return {1, 0};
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
    float score = along + kAcrossWeight * std::abs(glm::dot(d, across));
    if (score < bestScore) {
      bestScore = score;
      best = t.control;
    }
  }
  return best;
}

}  // namespace

void UiNavigation::step(Engine& engine, UiSystem& ui) {
  const Input& in = engine.input();
  Vec2 dir = direction(in);
  bool submit = in.getKeyDown(Key::Enter), cancel = in.getKeyDown(Key::Escape);
  if (dir == Vec2(0) && !submit && !cancel) return;
  Targets found = targets(ui);
  const std::vector<Target>& all = found.controls;
  if (all.empty()) return;
  if (cancel) {
    found.canvas->onCancel.invoke(engine);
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <filesystem>

#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNavigation.h"

namespace bf {

namespace {

bool takesPresses(const Object& o) {
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (dynamic_cast<const Selectable*>(c.get())) return true;
    if (auto* i = dynamic_cast<const Image*>(c.get()); i && i->catchesPointer) return true;
    if (auto* t = dynamic_cast<const Text*>(c.get()); t && t->catchesPointer) return true;
  }
  return false;
}

// Climbs from the hit widget to the canvas object and no further, so a label or image inside a
// button leads to that button.
Selectable* controlOf(Object& o, const Object& top) {
  for (Object* p = &o; p; p = p->parent()) {
    for (auto* s : p->getComponents<Selectable>())
      if (s->enabled()) return s;
    if (p == &top) break;
  }
  return nullptr;
}

// Parents come before children, and an inactive child is skipped with its whole subtree. The
// starting object is not checked, so callers choose an active one.
void walk(Object& o, const LayoutNode& node, const std::function<void(Object&, const LayoutNode&)>& fn) {
  fn(o, node);
  for (Object* child : o.children())
    if (!child->removed() && child->activeInTree()) walk(*child, childNode(node, *child), fn);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  const std::string file = engine.assetsDir() + "/ui/icons.json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  if (auto set = IconSet::load(file))
    icons_ = std::move(set.value());
  else
    engine.log().error("[ui] " + set.error() + "; no icon is drawn");
}

void UiSystem::addCanvas(Canvas& c) {
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.emplace_back(&c);
}

void UiSystem::removeCanvas(Canvas& c) {
  // Entries whose canvas is already gone are dropped along the way.
  std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}

// Builds a path of indices that sorts in hierarchy order: the third child of the second root in
// the first scene gives {0, 1, 2}. A parent's key is a prefix of its children's, so it compares as
// smaller and comes first.
std::vector<size_t> UiSystem::hierarchyKey(const Object& o) const {
  std::vector<size_t> key;
  const Object* p = &o;
  for (; p->parent(); p = p->parent()) {
    const auto& siblings = p->parent()->children();
    key.push_back(size_t(std::find(siblings.begin(), siblings.end(), p) - siblings.begin()));
  }
  const auto& scenes = engine_.scenes();
  size_t scene = 0, root = 0;
  for (; scene < scenes.size() && scenes[scene].get() != p->scene(); ++scene) {
  }
  if (scene < scenes.size()) {
    const auto& roots = scenes[scene]->roots;
    root = size_t(std::find(roots.begin(), roots.end(), p) - roots.begin());
  }
  key.push_back(root);
  key.push_back(scene);
  // Indices were gathered from the object upwards, but the comparison has to start at the scene.
  std::reverse(key.begin(), key.end());
  return key;
}

std::vector<Canvas*> UiSystem::canvasesInDrawOrder() const {
  struct Entry {
    Canvas* canvas;
    bool overlay;
    std::vector<size_t> key;
  };
  std::vector<Entry> entries;
  for (const auto& r : canvases_) {
    Canvas* c = r.get();
    if (!c || !c->isActiveAndEnabled() || canvasOf(c->object()) != c) continue;
    entries.push_back({c, c->drawingCamera() == nullptr, hierarchyKey(c->object())});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.overlay != b.overlay) return !a.overlay;
    if (a.canvas->drawOrder != b.canvas->drawOrder) return a.canvas->drawOrder < b.canvas->drawOrder;
    return a.key < b.key;
  });
  std::vector<Canvas*> out;
  for (auto& e : entries) out.push_back(e.canvas);
  return out;
}

void UiSystem::forEachInDrawOrder(const Canvas& canvas,
                                  const std::function<void(Object&, const LayoutNode&)>& fn) const {
  walk(canvas.object(), screenNode(), fn);
}

UiSystem::Hit UiSystem::hitTest(Vec2 at) const {
  Hit hit;
  // Off the window (where the pointer rests until a mouse, a touch or a script first moves it) the pointer is
  // over nothing, whatever may be laid out beyond the edges, so a run with no pointer walks no widget tree
  // each frame. Beside the reference screen only the canvases drawn there take presses.
  const bool onScreen = at.x >= 0 && at.y >= 0 && at.x <= kReferenceScreen.x && at.y <= kReferenceScreen.y;
  if (!onScreen && !windowArea_.contains(at)) return hit;
  const Object* top = nullptr;
  for (Canvas* c : canvasesInDrawOrder())
    if (onScreen || c->spansWindow)
      forEachInDrawOrder(*c, [&](Object& o, const LayoutNode& node) {
        if (node.screenRect().contains(at) && takesPresses(o)) {
          hit.object = &o;
          top = &c->object();
        }
      });
  if (hit.object) hit.control = controlOf(*hit.object, *top);
  return hit;
}

void UiSystem::setSelected(Selectable* s) {
  Selectable* old = selected_.get();
  if (old == s) return;
  // Canvases nested in a menu's canvas are panels of their own here (the pause menu's options).
  auto panelOf = [](const Selectable& c) { return c.object().findInAncestors<Canvas>(); };
  if (old && s && panelOf(*old) != panelOf(*s)) {
    const Canvas* to = panelOf(*s);
    auto back = std::find_if(wayBack_.begin(), wayBack_.end(),
                             [&](const Ref<Selectable>& r) { return r && panelOf(*r) == to; });
    if (back != wayBack_.end())
      wayBack_.erase(back, wayBack_.end());
    else
      wayBack_.emplace_back(old);
  }
  replaceGoneSelection(s);
  if (old) engine_.guarded(*old, "selectionLost", [old] { old->selectionLost(); });
}

bool UiSystem::selectionGone() {
  const Selectable* s = selected_.get();
  if (s && s->canInteract()) {
    selectionUsable_ = true;
    return false;
  }
  return hasSelection_ && (selectionUsable_ || !s);
}

Selectable* UiSystem::takeWayBack() {
  while (!wayBack_.empty()) {
    Selectable* s = wayBack_.back().get();
    wayBack_.pop_back();
    if (s && s->canInteract()) return s;
  }
  return nullptr;
}

void UiSystem::replaceGoneSelection(Selectable* s) {
  selected_ = s;
  hasSelection_ = s != nullptr;
  selectionUsable_ = s && s->canInteract();
}

void UiSystem::setExpanded(Dropdown* d) {
  expanded_ = d;
}

void UiSystem::queuePointer(std::optional<Vec2> at, std::optional<bool> held) {
  scripted_.push_back({at, held});
}

void UiSystem::frameStart() {
  Input& input = engine_.input();
  for (const auto& s : scripted_) {
    if (s.at) input.setPointer(*s.at);
    if (s.held) input.setPointerButton(*s.held);
  }
  scripted_.clear();

  // Edges from the held state too, so that a press is seen once however the backend reported it.
  bool held = input.pointerHeld();
  bool down = input.pointerWentDown() || (held && !wasHeld_);
  bool up = input.pointerWentUp() || (!held && wasHeld_);
  wasHeld_ = held;

  if (Dropdown* d = expanded_.get(); d && !d->canInteract()) expanded_.reset();
  Vec2 at = input.pointer();
  Hit hit = hitTest(at);
  hovered_ = hit.control;
  if (down) press(at, hit);
  // The frame that lets go still moves a drag to where the pointer ended.
  if (Selectable* p = pressed_.get(); p && (held || up))
    engine_.guarded(*p, "pointerDrag", [&] { p->pointerDrag(at); });
  if (up) release(at, hit);
  UiNavigation::step(engine_, *this);
}

void UiSystem::press(Vec2 at, const Hit& hit) {
  if (Dropdown* open = expanded_.get()) {
    int option = open->optionAt(at);
    expanded_.reset();
    if (option >= 0) engine_.guarded(*open, "setValue", [&] { open->setValue(option); });
    return;
  }
  keysInUse_ = false;
  Selectable* c = hit.control && hit.control->canInteract() ? hit.control : nullptr;
  setSelected(c);
  if (!c) return;
  pressed_ = c;
  engine_.guarded(*c, "pointerDown", [&] { c->pointerDown(at); });
}

void UiSystem::release(Vec2 at, const Hit& hit) {
  Selectable* p = pressed_.get();
  // Cleared before the hook, so the control no longer counts as pressed inside pointerUp().
  pressed_.reset();
  if (p) engine_.guarded(*p, "pointerUp", [&] { p->pointerUp(at, hit.control == p); });
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Engine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/SceneLoader.h"

namespace bf {

namespace {
// Bounds a chain of components that each make another in onFirstActivation: four links are started
// in one frame, and a fifth stays queued for the next.
constexpr int kFirstActivationPasses = 4;
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      course_(config_.seed),
      cosmetic_(Random::spread(config_.seed)),
      assets_(config_.assetsDir) {
  loader_ = std::make_unique<SceneLoader>(*this);
  app_.setDataFolder(config_.dataDir.empty() ? defaultDataFolder() : config_.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(app_.dataFolder(), ec);
  if (Status s = scenes_.readBuildList(config_.assetsDir + "/scenes/build.json"); !s)
    log_.error("[scenes] " + s.error());
  const std::string actions =
      config_.actionsFile.empty() ? config_.assetsDir + "/input/actions.json" : config_.actionsFile;
  if (std::filesystem::exists(actions, ec)) {
    if (auto map = ActionMap::load(actions))
      input_.setActions(std::move(map.value()));
    else
      log_.error("[input] " + map.error() + "; no action can be pressed");
  }
  app_.useOptionsFile("", defaultPlayerOptions(input_.actions()));
}

EngineLink::EngineLink(Engine& engine) : engine_(&engine), life_(engine.alive_) {}

Engine::~Engine() {
  alive_.reset();
  for (auto& r : sequences_)
    if (r.handle) r.handle.destroy();
  sequences_.clear();
  // Components see their removal before the systems they talk to go.
  for (auto& o : objects_)
    if (!o->removed_ && !o->parent_) removeNow(*o);
  objects_.clear();
}

// ---------------------------------------------------------------- the loop

void Engine::frame(float realDelta) {
  clock_.beginFrame(realDelta);
  // Index loops: a callback may make a system for the first time.
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->frameStart();
  while (clock_.takeStep()) runPhysicsStep();

  // Scene changes come before the purge and the first activations, so a scene swapped in here has
  // its components activated and given onFrame in this same frame.
  applySceneChanges(false);
  purgeRemoved();
  runFirstActivations();

  // The limit is fixed when the walk begins. With 10 components created it is 11, so one made by a
  // callback gets number 11 and waits for the next frame.
  onFrame_.walk(creations_ + 1, [this](Component& c) {
    if (c.started_) guarded(c, "onFrame", [&c] { c.onFrame(); });
  });
  runSequences();
  runDelayedRemovals();
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->frameEnd();
  applySceneChanges(true);
}

void Engine::runPhysicsStep() {
  // While this is set, deltaTime() answers with the fixed step (0.02 s by default) instead of the
  // frame's scaled delta.
  clock_.setInPhysicsStep(true);
  onPhysicsStep_.walk(creations_ + 1, [this](Component& c) {
    if (c.started_) guarded(c, "onPhysicsStep", [&c] { c.onPhysicsStep(); });
  });
  float dt = clock_.fixedStep();
  // Systems step after the components, so what onPhysicsStep changed is in place for the same
  // step.
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->physicsStep(dt);
  clock_.setInPhysicsStep(false);
}

void Engine::reportCallbackError(Component& c, const char* callback, const char* what) {
  log_.error("[core] " + c.typeName() + "." + callback + " on \"" + c.object().path() + "\": " + what);
}

void Engine::runFirstActivations() {
  // Components made during a pass wait for the next one. Those started leave the queue together after their
  // pass (a scene's worth of them one by one would shift the rest each time).
  for (int pass = 0; pass < kFirstActivationPasses && !awaitingFirst_.empty(); ++pass) {
    awaitingFirst_.walk(creations_ + 1, [this](Component& c) {
      // Set before the call, because listRunning leaves the queue alone for started components:
      // one that switches itself off and on inside the callback is not queued again, and
      // removeWhere drops its entry after the pass.
      c.started_ = true;
      guarded(c, "onFirstActivation", [&c] { c.onFirstActivation(); });
    });
    awaitingFirst_.removeWhere([](const Component& c) { return c.started_; });
  }
}

// ---------------------------------------------------------------- objects

std::unique_ptr<Object> Engine::makeObject(std::string name) {
  return std::make_unique<Object>(*this, std::move(name));
}

Object& Engine::createObject(std::string name) {
  std::vector<std::unique_ptr<Object>> v;
  v.push_back(makeObject(std::move(name)));
  // Taken before the move and still good after it, since moving the unique_ptr does not move the
  // object.
  Object& o = *v.front();
  adopt(std::move(v), *scenes_.active(), nullptr);
  return o;
}

// Numbers the components of this one object only; adopt goes through the tree. The whole batch
// gets its creation numbers before the first onCreate runs, so components made by an onCreate come
// later in the order.
void Engine::registerTree(Object& o, std::vector<Component*>& created) {
  for (auto& c : o.components_) {
    c->live_ = true;
    c->creation_ = ++creations_;
    components_.push_back(c.get());
    created.push_back(c.get());
  }
}

void Engine::adopt(std::vector<std::unique_ptr<Object>> objects, Scene& scene, Object* parent) {
  std::vector<Object*> order;
  for (auto& o : objects) {
    order.push_back(o.get());
    o->scene_ = &scene;
    o->adopted_ = true;
    if (!o->parent_) {
      if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o.get());
      } else {
        scene.roots.push_back(o.get());
      }
    }
    objects_.push_back(std::move(o));
  }
  // Pre-order, so every parent's flag is known before its children's.
  for (Object* o : order) {
    bool parentActive = o->parent_ ? o->parent_->activeInTree_ : true;
    o->activeInTree_ = parentActive && o->active_;
  }
  std::vector<Component*> created;
  for (Object* o : order) registerTree(*o, created);
  for (Component* c : created) {
    if (!c->live_) continue;
    c->created_ = true;
    guarded(*c, "onCreate", [c] { c->onCreate(); });
  }
  for (Object* o : order)
    if (!o->removed_) updateRunning(*o);
}

void Engine::componentAdded(Component& c) {
  if (c.object_->removed_) return;
  c.live_ = true;
  c.creation_ = ++creations_;
  components_.push_back(&c);
  c.created_ = true;
  guarded(c, "onCreate", [&c] { c.onCreate(); });
  // live_ and enabled_ are read again here because onCreate may have removed the object or
  // disabled the component.
  setRunning(c, c.live_ && c.enabled_ && c.object_->activeInTree_);
}

void Engine::setRunning(Component& c, bool on) {
  if (c.running_ == on) return;
  c.running_ = on;
  listRunning(c, on);
  if (on)
    guarded(c, "onEnabled", [&c] { c.onEnabled(); });
  else
    guarded(c, "onDisabled", [&c] { c.onDisabled(); });
}

void Engine::listRunning(Component& c, bool on) {
  auto put = [&c, on](CallbackList& l) { on ? l.add(c) : l.remove(c); };
  // A component stopped before its first activation leaves the queue, and joins it again when it
  // next runs.
  if (!c.started_) put(awaitingFirst_);
  // Idleness only blocks adding. Removal is tried whatever the flag says, and the list ignores a
  // component it does not hold.
  if ((c.type_->callbacks & kFrameCallback) && !(on && c.frameIdle_)) put(onFrame_);
  if (c.type_->callbacks & kPhysicsStepCallback) put(onPhysicsStep_);
}

void Engine::updateRunning(Object& o) {
  for (auto& c : o.components_) setRunning(*c, c->live_ && c->created_ && c->enabled_ && o.activeInTree_);
}

void Engine::activityChanged(Object& o) {
  if (!o.adopted_) return;
  // Deactivating an object ends its components' sequences, whereas disabling a component goes
  // through componentEnabledChanged and leaves them running.
  if (!o.activeInTree_)
    for (auto& c : o.components_) stopSequences(*c);
  updateRunning(o);
}

void Engine::componentEnabledChanged(Component& c) {
  setRunning(c, c.live_ && c.created_ && c.enabled_ && c.object_->activeInTree_);
}

void Engine::frameIdleChanged(Component& c) {
  // For a component that is not running the stored flag is enough: listRunning reads it when the
  // component starts.
  if (!c.running_ || !(c.type_->callbacks & kFrameCallback)) return;
  c.frameIdle_ ? onFrame_.remove(c) : onFrame_.add(c);
}

void Engine::remove(Object& o, float delay) {
  if (o.removed_) return;
  if (delay > 0)
    removals_.push_back({Ref<Object>(&o), clock_.time() + delay});
  else
    removeNow(o);
}

void Engine::removeNow(Object& o) {
  if (o.removed_) return;
  // Children first: they go before the object that holds them, as a tree is taken down.
  std::vector<Object*> kids = o.children_;
  // Iterates over a copy, since callbacks run by the removal may change children_; a child already
  // removed returns at once.
  for (Object* c : kids) removeNow(*c);
  for (auto& c : o.components_) {
    stopSequences(*c);
    setRunning(*c, false);
  }
  // onRemoved starts only after the loop above has stopped all the object's components, and live_
  // stays set until the systems have heard of the removal too.
  for (auto& c : o.components_)
    if (c->live_) guarded(*c, "onRemoved", [&c] { c->onRemoved(); });
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->objectRemoved(o);
  for (auto& c : o.components_) c->live_ = false;
  o.removed_ = true;
  o.activeInTree_ = false;
  o.lifeOwner_.reset();
  needsPurge_ = true;
}

void Engine::purgeRemoved() {
  if (!needsPurge_) return;
  needsPurge_ = false;
  auto dead = [](Component* c) { return !c->live_; };
  components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
  for (auto& o : objects_) {
    if (!o->removed_) continue;
    Object* p = o->parent_;
    if (p && !p->removed_)
      p->children_.erase(std::remove(p->children_.begin(), p->children_.end(), o.get()), p->children_.end());
    if (!p && o->scene_) {
      auto& r = o->scene_->roots;
      r.erase(std::remove(r.begin(), r.end(), o.get()), r.end());
    }
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->removed_; }),
                 objects_.end());
}

void Engine::runDelayedRemovals() {
  if (removals_.empty()) return;
  double now = clock_.time();
  std::vector<DelayedRemoval> due;
  auto it = std::stable_partition(removals_.begin(), removals_.end(),
                                  [&](const DelayedRemoval& r) { return r.object && r.due > now; });
  for (auto i = it; i != removals_.end(); ++i)
    if (i->object) due.push_back(*i);
  removals_.erase(it, removals_.end());
  for (auto& r : due)
    if (Object* o = r.object.get()) removeNow(*o);
}

// Keeping any object keeps its whole tree: the root moves to the kept scene's list, and each
// object below it is given that scene.
void Engine::keepAcrossLoads(Object& o) {
  Object* root = &o;
  while (root->parent_) root = root->parent_;
  Scene* kept = &scenes_.kept();
  if (root->scene_ == kept || root->removed_) return;
  if (root->scene_) {
    auto& r = root->scene_->roots;
    r.erase(std::remove(r.begin(), r.end(), root), r.end());
  }
  kept->roots.push_back(root);
  std::vector<Object*> stack{root};
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    x->scene_ = kept;
    x->keepAcrossLoads_ = true;
    for (Object* c : x->children_) stack.push_back(c);
  }
}

Object* Engine::spawn(const std::string& templateName, Vec3 position, Quat rotation, Object* parent) {
  Scene& scene = parent && parent->scene_ ? *parent->scene_ : *scenes_.active();
  auto r = loader_->spawn(templateName, scene, parent, position, rotation);
  if (!r) {
    log_.error("[scenes] cannot copy template \"" + templateName + "\": " + r.error());
    return nullptr;
  }
  return r.value();
}

// ---------------------------------------------------------------- look-ups

namespace {
// Visits the active objects below `o`, itself first, until `visit` says it is done; true when it did.
template <class Visit>
bool visitActive(Object* o, Visit& visit) {
  if (o->removed() || !o->activeInTree()) return false;
  if (visit(o)) return true;
  for (Object* c : o->children())
    if (visitActive(c, visit)) return true;
  return false;
}

// The same over the loaded scenes that are not being left, in scene order, then tree order.
template <class Visit>
void visitActive(const SceneSet& scenes, Visit visit) {
  for (const auto& s : scenes.all())
    if (!s->leaving)
      for (Object* r : s->roots)
        if (visitActive(r, visit)) return;
}

// The first active object for which `match` holds, or nullptr.
template <class Match>
Object* firstActive(const SceneSet& scenes, Match match) {
  Object* found = nullptr;
  visitActive(scenes, [&](Object* o) {
    if (!match(*o)) return false;
    found = o;
    return true;
  });
  return found;
}
}  // namespace

Object* Engine::findByName(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    Object* o = resolvePath(name);
    return o && o->activeInTree() ? o : nullptr;
  }
  return firstActive(scenes_, [&](const Object& o) { return o.name() == name; });
}

Object* Engine::findByTag(std::string_view tag) const {
  return firstActive(scenes_, [&](const Object& o) { return o.tag() == tag; });
}

std::vector<Object*> Engine::findAllByTag(std::string_view tag) const {
  std::vector<Object*> out;
  visitActive(scenes_, [&](Object* o) {
    if (o->tag() == tag) out.push_back(o);
    return false;
  });
  return out;
}

Object* Engine::resolvePath(std::string_view path) const {
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  Object* base = nullptr;
  if (head[0] == '#') {
    base = findByTag(head.substr(1));
  } else if (head[0] == '@') {
    std::string_view type = head.substr(1);
    for (const auto& s : scenes_.all()) {
      if (s->leaving) continue;
      for (Object* r : s->roots) {
        std::vector<Object*> stack{r};
        while (!stack.empty() && !base) {
          Object* o = stack.back();
          stack.pop_back();
          if (o->removed()) continue;
          for (auto& c : o->components())
            if (c->typeInfo().name == type) base = o;
          for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
        }
        if (base) break;
      }
      if (base) break;
    }
  } else {
    for (const auto& s : scenes_.all()) {
      if (s->leaving) continue;
      for (Object* r : s->roots)
        if (!r->removed() && r->name() == head) {
          base = r;
          break;
        }
      if (base) break;
    }
  }
  if (!base) return nullptr;
  return rest.empty() ? base : base->find(rest);
}

// ---------------------------------------------------------------- scenes

bool Engine::sceneExists(std::string_view name) const {
  if (buildIndexOf(name) >= 0) return true;
  // A scene outside the build list also counts if its file lies directly in the scenes folder; the
  // disk is asked only once the name has passed both tests.
  return Assets::safeName(name) && name.find('/') == std::string_view::npos &&
         std::filesystem::is_regular_file(config_.assetsDir + "/scenes/" + std::string(name) + ".json");
}

void Engine::loadScene(std::string_view name) {
  if (!sceneExists(name)) {
    log_.error("[scenes] cannot load scene \"" + std::string(name) + "\": it is not in the build list");
    return;
  }
  scenes_.queue({SceneSet::Change::Replace, std::string(name), clock_.frameCount()});
}

void Engine::loadScene(int index) {
  if (index < 0 || size_t(index) >= buildList().size()) {
    log_.error("[scenes] cannot load scene " + std::to_string(index) + ": no such build index");
    return;
  }
  loadScene(buildList()[size_t(index)]);
}

void Engine::loadAdditively(std::string_view name) {
  if (buildIndexOf(name) < 0) {
    log_.error("[scenes] cannot load scene \"" + std::string(name) + "\": it is not in the build list");
    return;
  }
  scenes_.queue({SceneSet::Change::Additive, std::string(name), clock_.frameCount() + 1});
}

void Engine::unloadScene(std::string_view name) {
  if (!isSceneLoaded(name) && !scenes_.additivePending(name)) {
    log_.warning("[scenes] cannot unload scene \"" + std::string(name) + "\": it is not loaded");
    return;
  }
  scenes_.queue({SceneSet::Change::Unload, std::string(name), clock_.frameCount() + 1});
}

void Engine::releaseScene(Scene& s) {
  std::vector<Object*> roots = s.roots;
  for (Object* r : roots) removeNow(*r);
}

void Engine::applySceneChanges(bool endOfFrame) {
  if (!scenes_.changePending()) return;
  for (auto& c : scenes_.takeDue(clock_.frameCount(), endOfFrame)) {
    std::string file = config_.assetsDir + "/scenes/" + c.name + ".json";
    if (c.kind == SceneSet::Change::Replace) {
      if (Status s = replaceWith(file, c.name, buildIndexOf(c.name)); !s) log_.error("[scenes] " + s.error());
    } else if (c.kind == SceneSet::Change::Additive) {
      Scene& added = scenes_.add(c.name, buildIndexOf(c.name), false);
      if (Status s = loader_->loadInto(file, added); !s) {
        log_.error("[scenes] " + s.error());
        scenes_.erase(added);
      }
    } else if (Scene* s = findScene(c.name)) {
      releaseScene(*s);
      purgeRemoved();
      scenes_.erase(*s);
    }
  }
}

Status Engine::replaceWith(const std::string& file, const std::string& name, int buildIndex) {
  // The new scene is read with the old ones hidden from every look-up, and created only once they are gone,
  // so that its components find each other and never the objects they replace. A bad file leaves the old
  // scenes playing.
  std::vector<Scene*> old = scenes_.replaceable();
  for (Scene* s : old) s->leaving = true;
  auto prepared = loader_->prepare(file);
  if (!prepared) {
    for (Scene* s : old) s->leaving = false;
    return Status::fail(prepared.error());
  }
  for (Scene* s : old) releaseScene(*s);
  purgeRemoved();
  scenes_.dropQueuedAdditions();
  adopt(std::move(prepared.value()), scenes_.replace(old, name, buildIndex), nullptr);
  return {};
}

Status Engine::loadSceneNow(std::string_view name) {
  if (!sceneExists(name)) return Status::fail("scene \"" + std::string(name) + "\" is not in the build list");
  return replaceWith(config_.assetsDir + "/scenes/" + std::string(name) + ".json", std::string(name),
                     buildIndexOf(name));
}

Status Engine::loadSceneFileNow(const std::string& path, std::string name) {
  // The file's stem stands in for a missing name: "scenes/level2.json" gives "level2".
  if (name.empty()) name = std::filesystem::path(path).stem().string();
  return replaceWith(path, name, buildIndexOf(name));
}

// ---------------------------------------------------------------- sequences

void Engine::startSequence(Component& owner, Sequence s) {
  // From here this function owns the coroutine handle, so each way out must destroy it or pass it
  // on.
  Sequence::Handle h = s.release();
  if (!h) return;
  if (!owner.live_ || !owner.object_->activeInTree_) {
    h.destroy();
    return;
  }
  Running r{h, &owner, lifeOf(owner)};
  resume(r);
  // resume() clears the handle of a sequence that ended or was stopped before its first wait, so
  // only a waiting one is listed.
  if (r.handle) sequences_.push_back(r);
}

void Engine::resume(Running& r) {
  Running* outer = current_;
  bool outerStopped = currentStopped_;
  current_ = &r;
  currentStopped_ = false;
  r.handle.resume();
  bool stopped = currentStopped_;
  current_ = outer;
  currentStopped_ = outerStopped;
  auto& p = r.handle.promise();
  if (p.error) {
    std::exception_ptr e = p.error;
    p.error = nullptr;
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      if (!r.life.expired()) reportCallbackError(*r.owner, "sequence", ex.what());
    }
  }
  if (stopped || r.handle.done()) {
    r.handle.destroy();
    r.handle = {};
    return;
  }
  switch (p.kind) {
    case WaitKind::GameTime:
      p.until += clock_.time();
      break;
    case WaitKind::RealTime:
      p.until += clock_.unscaledTime();
      break;
    case WaitKind::Frame:
      p.until += double(clock_.frameCount());
      break;
    case WaitKind::None:
      break;
  }
}

void Engine::runSequences() {
  size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    Running r = sequences_[i];
    if (!r.handle) continue;
    if (r.life.expired()) {
      r.handle.destroy();
      sequences_[i].handle = {};
      continue;
    }
    auto& p = r.handle.promise();
    bool due = p.kind == WaitKind::GameTime   ? clock_.time() + 1e-9 >= p.until
               : p.kind == WaitKind::RealTime ? clock_.unscaledTime() + 1e-9 >= p.until
               : p.kind == WaitKind::Frame    ? double(clock_.frameCount()) >= p.until
                                              : true;
    if (!due) continue;
    sequences_[i].handle = {};  // not reachable by stopSequences while it runs
    resume(r);
    sequences_[i].handle = r.handle;
  }
  sequences_.erase(
      std::remove_if(sequences_.begin(), sequences_.end(), [](const Running& r) { return !r.handle; }),
      sequences_.end());
}

size_t Engine::runningSequences() const {
  return size_t(
      std::count_if(sequences_.begin(), sequences_.end(), [](const Running& r) { return bool(r.handle); }));
}

void Engine::stopSequences(Component& owner) {
  // The sequence now executing has no filled slot in the list, so it is flagged here and resume()
  // destroys it afterwards.
  if (current_ && current_->owner == &owner) currentStopped_ = true;
  for (auto& r : sequences_)
    if (r.handle && r.owner == &owner) {
      // The slot is emptied but not erased, since runSequences may be going through the vector by
      // index.
      r.handle.destroy();
      r.handle = {};
    }
}

}  // namespace bf

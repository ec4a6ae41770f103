// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine context: objects and components, the loop, scenes, look-ups and the services every part uses.
//
// One frame, in this order (Engine::frame):
//   1. Input for the frame has been written by the backend or the scenario driver.
//   2. The clock takes the frame delta (clamped to 1/3 s) and scales it by the time scale.
//   3. While the accumulator holds a whole fixed step: every-physics-step callbacks, then each system's step
//      (the physics world steps once by exactly the fixed step and delivers contact and trigger events).
//   4. Finished scene loads and unloads take effect and removed objects are freed (the one point where
//      containers are restructured); then first activations run for active components that have not had
//      theirs.
//   5. Every-frame callbacks; then timed sequences whose wait is over; then delayed removals that are due.
//   6. Systems' end of frame (animation, drawing by the desktop backend).
//   A scene loaded in place of the current one is swapped at the end of the frame that asked for it.
//
// Lifecycle of a component:
//   creation    onCreate, once, when its object is adopted: for a loaded scene after every object and field
//   of it
//               exists, in scene order (parent before children, components in their listed order); for a copy
//               of a template at once, inside the call that made it. Inactive objects are created too.
//   enabling    onEnabled after creation when active and enabled, and whenever that becomes true again;
//               onDisabled when it stops being true. Deactivation also stops the object's timed sequences.
//   first activation  onFirstActivation exactly once, at step 4 of the first frame in which the component is
//               active and enabled; no frame, physics step or event reaches it before that.
//   removal     onDisabled (if enabled), then onRemoved; handles read as empty at once; memory freed at
//   step 4.
// A callback that throws (an empty handle, say) is caught and logged as an error line naming the component,
// its object and the callback; the frame goes on.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Clock.h"
#include "platform/core/GameStatics.h"
#include "platform/core/Input.h"
#include "platform/core/InstallLayout.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Result.h"
#include "platform/core/SceneSet.h"

namespace bf {

class SceneLoader;

// An engine module with per-step work of its own (physics world, audio, animation, widgets). Made on first
// use by Engine::system<S>() and kept for the engine's life.
class System {
 public:
  virtual ~System() = default;
  virtual void frameStart() {}               // after input, before the physics steps
  virtual void physicsStep(float /*dt*/) {}  // after the components' every-physics-step callbacks
  virtual void frameEnd() {}                 // after sequences and removals
  virtual void objectRemoved(Object&) {}
};

struct EngineConfig {
  std::string assetsDir = defaultAssetsDir().string();
  std::string dataDir;  // empty: the XDG data folder
  uint64_t seed = 1;
  int frameRate = 60;  // headless frames are exactly 1/frameRate of a second
  // The game's actions and their default bindings (ActionMap.h); empty: <assetsDir>/input/actions.json.
  // Without the file no action can be pressed.
  std::string actionsFile;
};

class Engine;

// A link to an engine that does not keep it: it reads as nullptr from the moment that engine starts to go.
class EngineLink {
 public:
  EngineLink() = default;
  EngineLink(Engine& engine);
  Engine* get() const { return life_.expired() ? nullptr : engine_; }
  explicit operator bool() const { return get() != nullptr; }

 private:
  Engine* engine_ = nullptr;
  std::weak_ptr<const bool> life_;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Clock& time() { return clock_; }
  Log& log() { return log_; }
  // Two random sources, so that what is only seen or heard cannot move the course. The course's draws
  // (spawner sets, chance objects, power-up kinds) come from courseRandom(), which the run's seed seeds: a
  // seed and an input give one course, however many cosmetic draws the frames make. Cosmetic draws (effects,
  // sound variation, story lines, anything drawn per frame) come from cosmeticRandom().
  Random& courseRandom() { return course_; }
  Random& cosmeticRandom() { return cosmetic_; }
  // Seeds both: the course source with `seed`, the cosmetic one with a seed spread from it.
  void seedRandom(uint64_t seed) {
    course_.seed(seed);
    cosmetic_.seed(Random::spread(seed));
  }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  Application& app() { return app_; }
  Registry& registry() { return Registry::global(); }
  // This engine's game statics (GameStatics.h).
  template <class T>
  T& statics() {
    return statics_.get<T>();
  }
  Assets& assets() { return assets_; }
  const EngineConfig& config() const { return config_; }
  const std::string& assetsDir() const { return config_.assetsDir; }

  template <class S>
  S& system() {
    auto it = systems_.find(typeid(S));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    systemOrder_.push_back(s.get());
    systems_.emplace(typeid(S), std::move(s));
    return ref;
  }
  template <class S>
  S* findSystem() {
    auto it = systems_.find(typeid(S));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // --- The loop ---
  // One frame of `realDelta` seconds (see the order above).
  void frame(float realDelta);
  // One frame of exactly 1/frameRate seconds.
  void frame() { frame(1.0f / float(config_.frameRate > 0 ? config_.frameRate : 60)); }

  // --- Objects ---
  // A new empty object at the top level of the active scene, adopted at once.
  Object& createObject(std::string name);
  // Removes `o` and its children now, or after `delay` seconds of game time.
  void remove(Object& o, float delay = 0);
  // Keeps `o` (a top-level object) when another scene is loaded in place of the current one.
  void keepAcrossLoads(Object& o);
  // A copy of the template assets/templates/<name>.json at the top level of the active scene (or under
  // `parent`), with its creation already run. Errors are logged and give nullptr.
  Object* spawn(const std::string& templateName, Vec3 position, Quat rotation = Quat(1, 0, 0, 0),
                Object* parent = nullptr);

  // --- Look-ups ---
  // The first component of type T on an active object of the loaded scenes, in scene order.
  template <class T>
  T* findFirst(bool includeInactive = false) const {
    for (const auto& s : scenes_.all())
      if (!s->leaving)
        for (Object* r : s->roots)
          if (!r->removed())
            if (auto* t = r->findInSubtree<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& s : scenes_.all())
      if (!s->leaving)
        for (Object* r : s->roots)
          if (!r->removed())
            for (auto* t : r->findAllInSubtree<T>(includeInactive)) out.push_back(t);
    return out;
  }
  // An active object with this name, searching the loaded scenes depth first. A name with '/' is a path.
  Object* findByName(std::string_view name) const;
  // The first active object with this tag, and all of them.
  Object* findByTag(std::string_view tag) const;
  std::vector<Object*> findAllByTag(std::string_view tag) const;
  // "A/B/C" from a root of any loaded scene, "#Tag", "@Type", each optionally followed by "/Child/...".
  Object* resolvePath(std::string_view path) const;

  // --- Scenes ---
  // The build list, read from assets/scenes/build.json (the only list of scenes; the game starts on entry 0):
  // index 0 "Title", 1 "MainMenu", 2 "Play", then the course sections. Empty when that file is missing or
  // bad, which the engine has logged as an error naming the file.
  const std::vector<std::string>& buildList() const { return scenes_.buildList(); }
  int buildIndexOf(std::string_view name) const { return scenes_.buildIndexOf(name); }
  // In the build list, or a scene file of that plain name under assets/scenes/.
  bool sceneExists(std::string_view name) const;
  // Replaces the loaded scenes (but kept objects) with this one at the end of the frame. A name may also be a
  // scene outside the build list (assets/scenes/<name>.json, such as "Practice"); an unknown name or index is
  // logged as an error and nothing changes.
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  // Adds a scene beside the loaded ones; its objects appear at step 4 of the next frame.
  void loadAdditively(std::string_view name);
  // Removes a loaded scene at step 4 of the next frame; a scene that is not loaded gives a warning line.
  void unloadScene(std::string_view name);
  // Replaces the loaded scenes now (tests, the scenario driver's start), by the same names. Loads nothing on
  // error.
  Status loadSceneNow(std::string_view name);
  // Loads a scene file from any path now, in place of the loaded scenes (fixtures).
  Status loadSceneFileNow(const std::string& path, std::string name = "");
  Scene* activeScene() const { return scenes_.active(); }
  Scene* findScene(std::string_view name) const { return scenes_.find(name); }
  bool isSceneLoaded(std::string_view name) const { return findScene(name) != nullptr; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_.all(); }
  bool sceneChangePending() const { return scenes_.changePending(); }

  // --- Sequences (used by Component) ---
  void startSequence(Component& owner, Sequence s);
  void stopSequences(Component& owner);
  size_t runningSequences() const;

  // Runs `fn` as the named callback of `c`, logging anything it throws.
  template <class F>
  void guarded(Component& c, const char* callback, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      reportCallbackError(c, callback, e.what());
    }
  }
  void reportCallbackError(Component& c, const char* callback, const char* what);

  // Components live in the loaded scenes, in creation order (the order callbacks are delivered in).
  const std::vector<Component*>& liveComponents() const { return components_; }
  size_t objectCount() const { return objects_.size(); }

  // --- Used by the scene loader ---
  std::unique_ptr<Object> makeObject(std::string name);
  // Takes over built objects (in pre-order; those without a parent go under `parent`, or to the top level of
  // `scene`), registers their components and runs creation, then enabling.
  void adopt(std::vector<std::unique_ptr<Object>> objects, Scene& scene, Object* parent);
  SceneLoader& loader() { return *loader_; }

  // Called by Object and Component when activity changes.
  void activityChanged(Object& o);
  void componentEnabledChanged(Component& c);
  void frameIdleChanged(Component& c);
  // A component added in code to an object that is already in a scene: created at once.
  void componentAdded(Component& c);

 private:
  struct Running {
    Sequence::Handle handle;
    Component* owner;
    LifeToken life;
  };
  struct DelayedRemoval {
    Ref<Object> object;
    double due;
  };

  void runPhysicsStep();
  void applySceneChanges(bool endOfFrame);
  void purgeRemoved();
  void runFirstActivations();
  void runSequences();
  void runDelayedRemovals();
  void removeNow(Object& o);
  void releaseScene(Scene& s);
  void updateRunning(Object& o);
  void setRunning(Component& c, bool on);
  void listRunning(Component& c, bool on);
  void resume(Running& r);
  void registerTree(Object& o, std::vector<Component*>& created);
  Status replaceWith(const std::string& file, const std::string& name, int buildIndex);

  friend class EngineLink;
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);  // what EngineLinks watch
  EngineConfig config_;
  Clock clock_;
  Log log_;
  Random course_, cosmetic_;
  Input input_;
  Application app_;
  Assets assets_;
  GameStatics statics_;
  std::unique_ptr<SceneLoader> loader_;
  std::map<std::type_index, std::unique_ptr<System>> systems_;
  std::vector<System*> systemOrder_;

  SceneSet scenes_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> components_;
  // Active, enabled components: those awaiting their first activation, and those with each step callback.
  CallbackList awaitingFirst_, onFrame_, onPhysicsStep_;
  uint64_t creations_ = 0;  // components registered so far
  std::vector<Running> sequences_;
  std::vector<DelayedRemoval> removals_;
  bool needsPurge_ = false;
  Running* current_ = nullptr;  // the sequence being resumed, if any
  bool currentStopped_ = false;
};

}  // namespace bf

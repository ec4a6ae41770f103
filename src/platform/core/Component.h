// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A component: behaviour attached to one object. The engine calls the virtual steps below; the order is
// written down beside the dispatcher in Engine.h. Components register their type, scene fields and bindable
// operations once, beside the class (Registry.h).
#include <cstdint>
#include <string>

#include "platform/core/Contact.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace bf {

class Engine;
class Object;
class Collider;
struct TypeInfo;
class Gizmos;

// The every-frame and every-physics-step callbacks a component type has (overrides), so that the engine lists
// a component only for the walks that have something to call in it.
enum StepCallbacks : unsigned char { kFrameCallback = 1, kPhysicsStepCallback = 2, kEveryStepCallback = 3 };

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  Engine& engine() const;
  const TypeInfo& typeInfo() const { return *type_; }
  const std::string& typeName() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Runs `s` now up to its first wait; the engine resumes it later. Stops with this component's object.
  void startSequence(Sequence s);
  void stopSequences();

  // The game's steps.
  virtual void onCreate() {}
  virtual void onFirstActivation() {}
  virtual void onFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onContact(const Contact&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerLeave(Collider&) {}
  virtual void onEditorDraw(Gizmos&) {}

  // Engine hooks for the platform's own components (bodies, colliders, sources): the component became active
  // and enabled, stopped being so, or its object is being removed.
  virtual void onEnabled() {}
  virtual void onDisabled() {}
  virtual void onRemoved() {}

  bool hadFirstActivation() const { return started_; }
  bool isLive() const { return live_; }

  // A component with every-frame work that has nothing to do leaves the frame walk with setFrameIdle(true)
  // and comes back with setFrameIdle(false) when something gives it work again, so that a frame costs what is
  // active rather than what exists. It stays enabled meanwhile; its other callbacks are unchanged.
  void setFrameIdle(bool idle);
  bool frameIdle() const { return frameIdle_; }

 private:
  friend class Engine;
  friend class Object;
  friend class SceneLoader;
  friend class CallbackList;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;       // registered with the engine and its object not removed
  bool running_ = false;    // onEnabled delivered and onDisabled not yet
  bool frameIdle_ = false;  // left out of the frame walk while running
  uint64_t creation_ = 0;   // its place in the engine's creation order, from 1
};

}  // namespace bf

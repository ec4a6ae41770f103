// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays an animation controller (AnimationController.h) on its object: holds the controller's parameters,
// runs its states and transitions, drives the clips' tracks and fires their events.
//
// Every frame (onFrame), by the scaled frame delta × `speed` (the unscaled delta with `unscaledTime`):
//   1. the first transition that holds is taken, any-state transitions before the current state's own
//      (at most one per frame; the triggers it tests are turned off);
//   2. a state entered since the last frame stays at time 0 this frame, otherwise its time moves on;
//   3. its clip's tracks are applied at that time, then its events whose time was reached are fired, in time
//      order (an event at time t fires in the first frame at which the state has played t seconds; a looping
//      clip fires them again each time round).
// Entering a state (a transition or Play) applies its tracks at time 0 at once, and puts every property that
// another state of the controller drives but this one does not back to its value before animation (the value
// it had when the animator first ran the controller). Tracks write a property only when its value changes.
//
// An animator with nothing to do leaves the frame walk until something may give it work: no controller or
// state; or a state whose clip is none, has nothing in it, or has played to its end without looping, while no
// transition out of it could be taken without a parameter changing. A parameter set, Play, a new controller
// or the object coming back wakes it; its state's time meanwhile runs on with the clock, as it would have
// frame by frame. A clip played to its end has written its last values: asleep, it leaves them to whatever
// sets them next.
//
// Parameters live in the animator. Asking for one that the controller lacks, or with the wrong type, logs a
// warning and changes nothing. A new controller starts at its entry state with default parameter values; one
// that cannot be loaded leaves the animator with none (a missing file: a warning line; a broken one: an
// error line). When its object becomes active again the animator plays its entry state again from the start,
// keeping its parameter values.
#include <string>
#include <vector>

#include "platform/anim/AnimationController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Tintable.h"

namespace bf {

// Every parameter of an animator as {"name": value}, for scene files and the scenario driver (triggers read
// as true while set; writing true sets one, false resets it).
struct ParameterValues {
  json values = json::object();
};

template <>
struct FieldCodec<ParameterValues> {
  static json save(const ParameterValues& p) { return p.values; }
  static Status load(const json& j, ParameterValues& p, const LoadContext&);
};

class Animator : public Component {
 public:
  bool unscaledTime = false;  // advance by real time, unaffected by slow motion
  float speed = 1;            // 0 and up

  // Loads the controller at a resource path ("" for none).
  void setController(const std::string& path);
  void setController(const ControllerPtr& c);
  const ControllerPtr& controller() const { return controller_; }

  void SetBoolParameter(const std::string& name, bool value);
  void SetIntParameter(const std::string& name, int value);
  void SetFloatParameter(const std::string& name, float value);
  void FireTrigger(const std::string& name);
  void ClearTrigger(const std::string& name);
  bool BoolParameter(const std::string& name) const;
  int IntParameter(const std::string& name) const;
  float FloatParameter(const std::string& name) const;
  bool hasParameter(const std::string& name) const;

  // Jumps to the named state at time 0; an unknown name logs a warning and changes nothing.
  void Play(const std::string& stateName);
  // "" without a controller.
  std::string currentStateName() const;
  // Seconds the current state has played (its speed included), and the same in clip lengths.
  float stateTime() const;
  float normalizedTime() const;

  ParameterValues parameterValues() const;
  void setParameterValues(const ParameterValues& p);

  void onFrame() override;
  void onEnabled() override;

  static void describe(Describe<Animator>& d);

 private:
  struct Param {
    bool b = false;
    int i = 0;
    float f = 0;
  };
  struct Bound {
    Ref<Object> target;
    Ref<Component> tintOwner;
    Tintable* tint = nullptr;  // valid while tintOwner is
    glm::vec4 rest{0};
  };

  // The index of `name` if it is a parameter of type `a` or `b`; else logs why and gives -1.
  int param(const std::string& name, const char* asked, ParamType a, ParamType b) const;
  void warn(const std::string& text) const;
  void bind();
  void enterState(int index);
  bool holds(const Transition& t) const;
  void take(const Transition& t);
  void applyTracks(float stateTime);
  void write(size_t binding, glm::vec4 v);
  void fireEvents(float from, float to, bool fromStart);
  void callEvent(const ClipEvent& e, const AnimationClip& clip);
  bool conditionsHold(const Transition& t) const;
  bool hasNothingToDo() const;
  void sleep();
  void wake();
  // How far the state's time has moved on from time_ by the clock reading `now` while asleep.
  float lag(double now) const;
  double clockNow() const;

  ControllerPtr controller_;
  std::vector<Param> params_;
  std::vector<Bound> bound_;
  bool isBound_ = false;
  int state_ = -1;
  float time_ = 0;
  bool fresh_ = false;    // entered since the last frame: stays at time 0 this frame
  unsigned entries_ = 0;  // counts state entries, so that an event can tell it has left its state
  bool enabledBefore_ = false;
  // Asleep, or woken but not yet run: time_ is the state's time at the clock readings below (game time and
  // real time), and the frames since have not been added to it.
  bool behind_ = false;
  double sleptAt_ = 0, sleptAtUnscaled_ = 0;
  uint64_t sleptFrame_ = 0;
};

}  // namespace bf

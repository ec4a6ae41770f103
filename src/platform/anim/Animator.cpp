// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace bf {

// Only the outer shape is checked here; names and types can be judged only against a controller,
// which setParameterValues does.
Status FieldCodec<ParameterValues>::load(const json& j, ParameterValues& p, const LoadContext&) {
  if (!j.is_object()) return Status::fail("expected an object of parameter name: value");
  p.values = j;
  return {};
}

namespace {
std::string article(const std::string& word) {
  return (word == "int" ? "an " : "a ") + word;
}
}  // namespace

void Animator::warn(const std::string& text) const {
  engine().log().warning("[anim] Animator on \"" + object().path() + "\": " + text);
}

// ---------------------------------------------------------------- controller

void Animator::setController(const std::string& path) {
  // Each branch ends in the pointer overload, so the old state, parameters and bindings are
  // dropped even when the new path is of no use.
  if (path.empty()) {
    setController(ControllerPtr());
    return;
  }
  Assets& assets = engine().assets();
  std::string file = controllerFile(assets, path);
  if (file.empty()) {
    warn("bad resource path \"" + path + "\"; left without a controller");
    setController(ControllerPtr());
  } else if (!std::filesystem::exists(file)) {
    // A missing file is only a warning, while a file that exists but cannot be loaded is logged as
    // an error below.
    warn("no animation controller at \"" + file + "\"; left without a controller");
    setController(ControllerPtr());
  } else if (auto r = loadController(assets, path); !r) {
    engine().log().error("[anim] " + r.error());
    setController(ControllerPtr());
  } else {
    setController(r.value());
  }
}

// Starts over with controller c, or with none when it is null. The entry state is only noted here;
// targets are looked up and values written on the next frame or state entry.
void Animator::setController(const ControllerPtr& c) {
  controller_ = c;
  params_.assign(c ? c->parameters.size() : 0, Param{});
  for (size_t i = 0; i < params_.size(); ++i) {
    float d = c->parameters[i].defaultValue;
    // All three forms of a parameter are filled from its one default, so each type finds its own:
    // 2.5 gives true, 2 and 2.5.
    params_[i] = Param{d != 0, int(d), d};
  }
  bound_.clear();
  isBound_ = false;
  state_ = c ? c->entry : -1;
  time_ = 0;
  behind_ = false;
  fresh_ = true;
  // Tells a loop further up the call stack that its state is no longer the current one.
  ++entries_;
  wake();
}

// Targets are found when the animator first runs a controller, and their values then are the rest values.
void Animator::bind() {
  isBound_ = true;
  bound_.assign(controller_->bindings.size(), Bound{});
  for (size_t i = 0; i < bound_.size(); ++i) {
    const PropertyBinding& pb = controller_->bindings[i];
    Bound& b = bound_[i];
    Object* target = object().find(pb.path);
    if (!target) {
      warn("controller \"" + controller_->path + "\" animates \"" + pb.path + "\", which does not exist");
      continue;
    }
    if (pb.property == TrackProperty::Color || pb.property == TrackProperty::Alpha) {
      for (auto& comp : target->components())
        if (auto* t = dynamic_cast<Tintable*>(comp.get())) {
          b.tintOwner = comp.get();
          b.tint = t;
          break;
        }
      if (!b.tint) {
        warn("controller \"" + controller_->path + "\" animates the " + trackPropertyName(pb.property) +
             " of \"" + target->path() + "\", which has nothing coloured");
        continue;
      }
    }
    b.target = target;
    switch (pb.property) {
      case TrackProperty::Active:
        b.rest = glm::vec4(target->active() ? 1 : 0, 0, 0, 0);
        break;
      case TrackProperty::Position:
        b.rest = glm::vec4(target->localPosition(), 0);
        break;
      case TrackProperty::Rotation:
        b.rest = glm::vec4(eulerDegrees(target->localRotation()), 0);
        break;
      case TrackProperty::Scale:
        b.rest = glm::vec4(target->localScale(), 0);
        break;
      case TrackProperty::Color: {
        Color c = b.tint->tint();
        b.rest = glm::vec4(c.r, c.g, c.b, c.a);
        break;
      }
      case TrackProperty::Alpha:
        b.rest = glm::vec4(b.tint->tint().a, 0, 0, 0);
        break;
    }
  }
}

void Animator::write(size_t binding, glm::vec4 v) {
  Bound& b = bound_[binding];
  Object* o = b.target.get();
  if (!o) return;
  switch (controller_->bindings[binding].property) {
    case TrackProperty::Active:
      if (o->active() != (v.x > 0.5f)) o->setActive(v.x > 0.5f);
      break;
    case TrackProperty::Position:
      if (o->localPosition() != Vec3(v)) o->setLocalPosition(Vec3(v));
      break;
    case TrackProperty::Rotation: {
      Quat q = quatFromEulerDegrees(Vec3(v));
      if (std::abs(glm::dot(q, o->localRotation())) < 1 - 1e-7f) o->setLocalRotation(q);
      break;
    }
    case TrackProperty::Scale:
      if (o->localScale() != Vec3(v)) o->setLocalScale(Vec3(v));
      break;
    case TrackProperty::Color:
    case TrackProperty::Alpha: {
      if (!b.tintOwner) return;
      Color c = b.tint->tint();
      Color n = controller_->bindings[binding].property == TrackProperty::Color ? Color{v.x, v.y, v.z, v.w}
                                                                                : Color{c.r, c.g, c.b, v.x};
      if (n != c) b.tint->setTint(n);
      break;
    }
  }
}

// ---------------------------------------------------------------- parameters

int Animator::param(const std::string& name, const char* asked, ParamType a, ParamType b) const {
  // Gives the index of a parameter whose type is a or b, or -1 after a warning that says what was
  // wrong. The setters then do nothing, and the getters return false or 0.
  if (!controller_) {
    warn("no controller, so no parameter \"" + name + "\"");
    return -1;
  }
  int i = controller_->parameterIndex(name);
  if (i < 0) {
    warn("controller \"" + controller_->path + "\" has no parameter \"" + name + "\"");
    return -1;
  }
  ParamType t = controller_->parameters[size_t(i)].type;
  if (t != a && t != b) {
    warn("parameter \"" + name + "\" is " + article(paramTypeName(t)) + ", not " + article(asked));
    return -1;
  }
  return i;
}

void Animator::SetBoolParameter(const std::string& name, bool value) {
  if (int i = param(name, "bool", ParamType::Bool, ParamType::Bool); i >= 0) {
    params_[size_t(i)].b = value;
    wake();
  }
}
void Animator::SetIntParameter(const std::string& name, int value) {
  if (int i = param(name, "int", ParamType::Int, ParamType::Int); i >= 0) {
    params_[size_t(i)].i = value;
    wake();
  }
}
void Animator::SetFloatParameter(const std::string& name, float value) {
  if (int i = param(name, "float", ParamType::Float, ParamType::Float); i >= 0) {
    params_[size_t(i)].f = value;
    wake();
  }
}
void Animator::FireTrigger(const std::string& name) {
  if (int i = param(name, "trigger", ParamType::Trigger, ParamType::Trigger); i >= 0) {
    params_[size_t(i)].b = true;
    wake();
  }
}
void Animator::ClearTrigger(const std::string& name) {
  if (int i = param(name, "trigger", ParamType::Trigger, ParamType::Trigger); i >= 0) {
    params_[size_t(i)].b = false;
    wake();
  }
}
bool Animator::BoolParameter(const std::string& name) const {
  int i = param(name, "bool", ParamType::Bool, ParamType::Trigger);
  return i >= 0 && params_[size_t(i)].b;
}
int Animator::IntParameter(const std::string& name) const {
  int i = param(name, "int", ParamType::Int, ParamType::Int);
  return i >= 0 ? params_[size_t(i)].i : 0;
}
float Animator::FloatParameter(const std::string& name) const {
  int i = param(name, "float", ParamType::Float, ParamType::Float);
  return i >= 0 ? params_[size_t(i)].f : 0.0f;
}
bool Animator::hasParameter(const std::string& name) const {
  return controller_ && controller_->parameterIndex(name) >= 0;
}

ParameterValues Animator::parameterValues() const {
  ParameterValues out;
  if (!controller_) return out;
  for (size_t i = 0; i < params_.size(); ++i) {
    const AnimParameter& p = controller_->parameters[i];
    out.values[p.name] = p.type == ParamType::Int     ? json(params_[i].i)
                         : p.type == ParamType::Float ? json(params_[i].f)
                                                      : json(params_[i].b);
  }
  return out;
}

void Animator::setParameterValues(const ParameterValues& p) {
  for (auto& [name, v] : p.values.items()) {
    int i = controller_ ? controller_->parameterIndex(name) : -1;
    ParamType t = i >= 0 ? controller_->parameters[size_t(i)].type : ParamType::Bool;
    if (i < 0) {
      param(name, "parameter", t, t);  // logs why
    } else if (t == ParamType::Bool && v.is_boolean()) {
      SetBoolParameter(name, v.get<bool>());
    } else if (t == ParamType::Trigger && v.is_boolean()) {
      v.get<bool>() ? FireTrigger(name) : ClearTrigger(name);
    } else if (t == ParamType::Int && v.is_number_integer()) {
      SetIntParameter(name, v.get<int>());
    } else if (t == ParamType::Float && v.is_number()) {
      SetFloatParameter(name, v.get<float>());
    } else {
      warn("value " + v.dump() + " does not fit the " + paramTypeName(t) + " \"" + name + "\"");
    }
  }
}

// ---------------------------------------------------------------- states

std::string Animator::currentStateName() const {
  return controller_ && state_ >= 0 ? controller_->states[size_t(state_)].name : std::string();
}

// Counts in clip lengths and does not wrap: a looping clip of 2 seconds gives 2.5 after 5 seconds.
// A state with no clip, or with one of length 0, counts as finished at 1, so an exit time of up to
// 1 is met at once.
float Animator::normalizedTime() const {
  if (!controller_ || state_ < 0) return 0;
  int clip = controller_->states[size_t(state_)].clip;
  if (clip < 0 || controller_->clips[size_t(clip)].length <= 0) return 1;
  return stateTime() / controller_->clips[size_t(clip)].length;
}

float Animator::stateTime() const {
  return behind_ ? time_ + lag(clockNow()) : time_;
}

void Animator::Play(const std::string& stateName) {
  int s = controller_ ? controller_->stateIndex(stateName) : -1;
  if (s < 0) {
    warn(controller_ ? "controller \"" + controller_->path + "\" has no state \"" + stateName + "\""
                     : "no controller, so no state \"" + stateName + "\"");
    return;
  }
  // Naming the state that is already playing restarts it.
  enterState(s);
}

// Starts a state from its beginning and shows its first pose at once, without waiting for the next
// frame. The bookkeeping is complete before the first write, because a write may run hooks that
// enter yet another state.
void Animator::enterState(int index) {
  state_ = index;
  time_ = 0;
  behind_ = false;
  fresh_ = true;
  ++entries_;
  wake();
  // Bound before anything is written, so that the rest values are those the scene had before the
  // animation.
  if (!isBound_) bind();
  // Holds on to the controller, because a hook run by a write may replace it while its states are
  // still being read.
  ControllerPtr keep = controller_;
  unsigned entry = entries_;
  const AnimState& st = keep->states[size_t(index)];
  for (size_t i = 0; i < st.animates.size(); ++i) {
    // What this state does not animate goes back to rest; otherwise the last pose of the state
    // before would stay on it.
    if (!st.animates[i]) write(i, bound_[i].rest);
    // A nested entry has already written its own pose, and going on would overwrite it.
    if (controller_ != keep || entries_ != entry) return;
  }
  applyTracks(0);
}

bool Animator::holds(const Transition& t) const {
  return (!t.hasExitTime || normalizedTime() >= t.exitTime) && conditionsHold(t);
}

// All conditions must hold, so an empty list is true, as for a transition that waits only for its
// exit time. The exit time itself is left to holds.
bool Animator::conditionsHold(const Transition& t) const {
  for (const Condition& c : t.conditions) {
    const Param& p = params_[size_t(c.parameter)];
    // Greater and Less compare as floats, so an int parameter is converted; Equals and NotEquals
    // read the int form and cut the condition's value to a whole number.
    float num = controller_->parameters[size_t(c.parameter)].type == ParamType::Int ? float(p.i) : p.f;
    bool ok = false;
    switch (c.op) {
      case ConditionOp::If:
        ok = p.b;
        break;
      case ConditionOp::IfNot:
        ok = !p.b;
        break;
      case ConditionOp::Greater:
        ok = num > c.value;
        break;
      case ConditionOp::Less:
        ok = num < c.value;
        break;
      case ConditionOp::Equals:
        ok = p.i == int(c.value);
        break;
      case ConditionOp::NotEquals:
        ok = p.i != int(c.value);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::take(const Transition& t) {
  // Triggers are used up before the new state is entered. Afterwards a hook might have set one
  // again, which would be lost, or have changed the controller, and the indices would no longer
  // fit.
  for (const Condition& c : t.conditions)
    if (controller_->parameters[size_t(c.parameter)].type == ParamType::Trigger)
      params_[size_t(c.parameter)].b = false;
  enterState(t.to);
}

// Switching an object on or off runs its components' hooks, which may change this animator's state or
// controller: the rest of the old clip is then dropped.
void Animator::applyTracks(float stateTime) {
  // The clip is read through this copy, which keeps it in being if a write replaces the
  // controller.
  ControllerPtr keep = controller_;
  unsigned entry = entries_;
  int clip = keep->states[size_t(state_)].clip;
  if (clip < 0) return;
  const AnimationClip& c = keep->clips[size_t(clip)];
  float t = c.localTime(stateTime);
  for (const Track& track : c.tracks) {
    write(size_t(track.binding), track.sample(t));
    if (controller_ != keep || entries_ != entry) return;
  }
}

// ---------------------------------------------------------------- the frame

void Animator::onFrame() {
  if (!controller_ || state_ < 0) return sleep();
  const Clock& clock = engine().time();
  const float delta = unscaledTime ? clock.frameDelta() : clock.scaledDelta();
  if (behind_) {
    // The frames slept through before this one, whose own delta is added below as every frame's is.
    if (clock.frameCount() > sleptFrame_ + 1) time_ += lag(clockNow() - double(delta));
    behind_ = false;
  }
  if (!isBound_) bind();
  bool taken = false;
  for (const Transition& t : controller_->anyState)
    if ((t.to != state_ || t.toSelf) && holds(t)) {
      take(t);
      taken = true;
      break;
    }
  if (!taken)
    for (const Transition& t : controller_->states[size_t(state_)].transitions)
      if (holds(t)) {
        take(t);
        break;
      }

  float dt = delta * std::max(speed, 0.0f);
  float from = time_;
  bool fromStart = fresh_;
  if (fresh_)
    fresh_ = false;
  else
    time_ += dt * controller_->states[size_t(state_)].speed;
  applyTracks(time_);
  fireEvents(from, time_, fromStart);
  if (isLive() && hasNothingToDo()) sleep();
}

// Decides whether later frames could bring any change without a call that wakes the animator.
bool Animator::hasNothingToDo() const {
  if (!controller_ || state_ < 0) return true;
  if (fresh_) return false;
  const AnimState& st = controller_->states[size_t(state_)];
  if (st.clip >= 0) {
    const AnimationClip& c = controller_->clips[size_t(st.clip)];
    float end = c.length;
    // Events of a clip that does not loop may lie beyond its length and still fire, so the
    // animator stays awake for them.
    for (const ClipEvent& e : c.events) end = std::max(end, e.time);
    bool empty = c.tracks.empty() && c.events.empty();
    if (!empty && (c.loop || time_ < end)) return false;
  }
  // Exit times are left out on purpose: if the conditions hold and only the time is lacking,
  // frames must go on. With a clip of 1 second and an exit time of 3, it stays awake until second
  // 3.
  for (const Transition& t : controller_->anyState)
    if ((t.to != state_ || t.toSelf) && conditionsHold(t)) return false;
  for (const Transition& t : st.transitions)
    if (conditionsHold(t)) return false;
  return true;
}

// Notes both clocks, so the right one is at hand even if unscaledTime is switched during the
// sleep.
void Animator::sleep() {
  const Clock& clock = engine().time();
  sleptAt_ = clock.time();
  sleptAtUnscaled_ = clock.unscaledTime();
  sleptFrame_ = clock.frameCount();
  behind_ = true;
  setFrameIdle(true);
}

void Animator::wake() {
  setFrameIdle(false);
}

double Animator::clockNow() const {
  const Clock& clock = engine().time();
  return unscaledTime ? clock.unscaledTime() : clock.time();
}

// State time missed between falling asleep and now: 3 seconds at speed 1 in a state of speed 2
// make 6. The subtraction is done in double, so a small difference late in the game keeps its
// precision.
float Animator::lag(double now) const {
  if (!controller_ || state_ < 0) return 0;
  double since = now - (unscaledTime ? sleptAtUnscaled_ : sleptAt_);
  return float(since) * std::max(speed, 0.0f) * controller_->states[size_t(state_)].speed;
}

// Calls the events passed since the last frame. The interval leaves out from and includes to, so
// an event that falls exactly on a frame's time fires once and not again in the next frame.
void Animator::fireEvents(float from, float to, bool fromStart) {
  int clipIndex = controller_->states[size_t(state_)].clip;
  if (clipIndex < 0) return;
  ControllerPtr keep = controller_;  // an event may replace the controller
  const AnimationClip& clip = keep->clips[size_t(clipIndex)];
  if (clip.events.empty()) return;

  // Each event's times in the state's own time, within (from, to] (or exactly 0 on the first frame).
  std::vector<std::pair<float, const ClipEvent*>> due;
  for (const ClipEvent& e : clip.events) {
    if (fromStart) {
      if (e.time <= 0) due.push_back({0.0f, &e});
      continue;
    }
    if (!clip.loop) {
      if (e.time > from && e.time <= to) due.push_back({e.time, &e});
      continue;
    }
    // k is the first repeat later than from. With length 2, an event at 0.5 and a step from 1.9 to
    // 2.6, k is 1 and the event fires at 2.5. An event still ahead in the first round gives 0, and
    // a step longer than the clip fires it more than once.
    float k = std::max(0.0f, std::floor((from - e.time) / clip.length) + 1);
    for (float at = e.time + k * clip.length; at <= to; at += clip.length)
      if (at > from) due.push_back({at, &e});
  }
  // Events were gathered one by one with all their repeats, so they are put back into the order of
  // play; ties keep the clip's order.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  unsigned entry = entries_;
  for (const auto& [at, e] : due) {
    callEvent(*e, clip);
    // The call may have moved this animator to another state, switched its object off or removed it.
    if (!isLive() || !isActiveAndEnabled() || entries_ != entry || controller_ != keep) return;
  }
}

void Animator::callEvent(const ClipEvent& e, const AnimationClip& clip) {
  std::string type, op;
  // Splits at the first dot into type and operation. Without a dot the first component that has
  // the operation lends its type, so the order of components decides.
  if (size_t dot = e.call.find('.'); dot != std::string::npos) {
    type = e.call.substr(0, dot);
    op = e.call.substr(dot + 1);
  } else {
    op = e.call;
    for (auto& comp : object().components())
      if (comp->typeInfo().op(op)) {
        type = comp->typeInfo().name;
        break;
      }
  }
  std::string err = type.empty() ? "no component has the operation \"" + op + "\""
                                 : callOperation(object(), type, op, e.args);
  // A call that fails is only reported, and the events after it still run.
  if (!err.empty()) warn("event \"" + e.call + "\" of clip \"" + clip.name + "\": " + err);
}

void Animator::onEnabled() {
  // Switching on again restarts at the entry state but keeps the parameters. The first time is
  // left to onFrame, which starts the entry state that setController noted.
  if (enabledBefore_ && controller_) enterState(controller_->entry);
  enabledBefore_ = true;
}

void Animator::describe(Describe<Animator>& d) {
  d.property("controller", &Animator::controller,
             static_cast<void (Animator::*)(const ControllerPtr&)>(&Animator::setController));
  d.field("unscaledTime", &Animator::unscaledTime).field("speed", &Animator::speed);
  d.property("state", &Animator::currentStateName, &Animator::Play);
  d.property("parameters", &Animator::parameterValues, &Animator::setParameterValues);
  d.op("FireTrigger", &Animator::FireTrigger)
      .op("ClearTrigger", &Animator::ClearTrigger)
      .op("Play", &Animator::Play);
}

BF_COMPONENT(Animator)

}  // namespace bf

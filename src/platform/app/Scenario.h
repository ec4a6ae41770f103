// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless scenario driver: runs a JSON list of steps against an engine and prints one JSON object per
// step. Every step, the driver's own (ScenarioSteps.cpp) and the modules' (the audio module's "sounds"), is
// registered by its key with BF_SCENARIO_STEP.
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/FieldAccess.h"
#include "platform/core/Math.h"

namespace bf {

class Engine;
class ScenarioDriver;
using json = nlohmann::json;

class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A step handler gets the whole step object and returns what to print (the driver adds the echo of the step).
// It throws ScenarioError for a bad step. A step is named by the first of its keys (in the order JSON objects
// keep them: sorted) that is a registered step; its other keys are its options.
using ScenarioStep = std::function<json(ScenarioDriver&, const json& step)>;
bool registerScenarioStep(const std::string& key, ScenarioStep step);
// A step that needs only the engine.
bool registerScenarioStep(const std::string& key, std::function<json(Engine&, const json& step)> step);

// The game's statics, read and written by the driver as "static:<name>": `get` gives every field of the
// engine's own (Engine::statics) as a JSON object, `set` writes one field and says whether it could.
bool registerScenarioStatic(
    const std::string& name, std::function<json(Engine&)> get,
    std::function<bool(Engine&, const std::string& field, const json& value)> set = {});

class ScenarioDriver {
 public:
  explicit ScenarioDriver(Engine& engine) : engine_(engine), fields_(engine) {}
  // Runs every step; false when a step failed (its error object has been printed and the run stopped).
  bool run(const json& steps, std::ostream& out);
  // Runs one step and returns its result object (with "error" on failure).
  json step(const json& step);

  Engine& engine() { return engine_; }
  const FieldAccess& fields() const { return fields_; }
  // Runs `n` frames with what the script holds down; returns {"frame": F, "time": T} after them.
  json runFrames(int n);
  // What the script holds, applied from the next frame on: a key, a primary press and release (at a point of
  // the reference screen), a number of fingers.
  void holdKey(const std::string& key, bool down);
  void tap(std::optional<Vec2> at);
  void setTouches(int n) { touches_ = n; }
  // A gamepad goes away in the next frame.
  void unplugGamepad() { unplugPad_ = true; }

 private:
  Engine& engine_;
  FieldAccess fields_;
  std::set<std::string> heldKeys_;
  std::vector<std::string> releasedKeys_;  // let go since the last frame
  int tapFrames_ = 0;  // 2: the button goes down in the next frame, 1: it comes up in the one after
  Vec2 tapAt_{540, 960};
  int touches_ = 0;
  bool unplugPad_ = false;
};

}  // namespace bf

#define BF_SCENARIO_STEP_CAT2(a, b) a##b
#define BF_SCENARIO_STEP_CAT(a, b) BF_SCENARIO_STEP_CAT2(a, b)
#define BF_SCENARIO_STEP(key, fn)                                               \
  static const bool BF_SCENARIO_STEP_CAT(bf_step_, __LINE__) [[maybe_unused]] = \
      ::bf::registerScenarioStep(key, fn);

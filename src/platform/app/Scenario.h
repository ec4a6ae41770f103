#pragma once
// The headless scenario driver: runs a JSON list of steps against an engine and prints one JSON object per step.
// Engine modules add steps of their own (the audio module's "sounds") with BF_SCENARIO_STEP.
#include <functional>
#include <iosfwd>
#include <set>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace bf {

class Engine;
using json = nlohmann::json;

class ScenarioError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A step handler gets the whole step object and returns what to print (the driver adds the echo of the step).
// It throws ScenarioError for a bad step.
using ScenarioStep = std::function<json(Engine&, const json& step)>;
bool registerScenarioStep(const std::string& key, ScenarioStep step);

// The game's statics, read and written by the driver as "static:<name>": `get` gives every field as a JSON object,
// `set` writes one field and says whether it could.
bool registerScenarioStatic(const std::string& name, std::function<json()> get,
                            std::function<bool(const std::string& field, const json& value)> set = {});

class ScenarioDriver {
public:
  explicit ScenarioDriver(Engine& engine) : engine_(engine) {}
  // Runs every step; false when a step failed (its error object has been printed and the run stopped).
  bool run(const json& steps, std::ostream& out);
  // Runs one step and returns its result object (with "error" on failure).
  json step(const json& step);

private:
  json runFrames(int n);
  Engine& engine_;
  // What the script holds down, applied at the start of every frame it runs.
  std::set<int> heldKeys_;
  int tapFrames_ = 0;  // 2: the button goes down in the next frame, 1: it comes up in the one after
  float tapX_ = 540, tapY_ = 960;
  int touches_ = 0;
};

}  // namespace bf

#define BF_SCENARIO_STEP_CAT2(a, b) a##b
#define BF_SCENARIO_STEP_CAT(a, b) BF_SCENARIO_STEP_CAT2(a, b)
#define BF_SCENARIO_STEP(key, fn) \
  static const bool BF_SCENARIO_STEP_CAT(bf_step_, __LINE__) [[maybe_unused]] = ::bf::registerScenarioStep(key, fn);

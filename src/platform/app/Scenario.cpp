// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/app/Scenario.h"

#include <map>
#include <ostream>

#include "platform/core/Engine.h"

namespace bf {

namespace {

std::map<std::string, ScenarioStep>& steps() {
  static std::map<std::string, ScenarioStep> s;
  return s;
}

}  // namespace

bool registerScenarioStep(const std::string& key, ScenarioStep step) {
  steps()[key] = std::move(step);
  return true;
}

bool registerScenarioStep(const std::string& key, std::function<json(Engine&, const json&)> step) {
  return registerScenarioStep(
      key, ScenarioStep([step](ScenarioDriver& d, const json& s) { return step(d.engine(), s); }));
}

bool ScenarioDriver::run(const json& script, std::ostream& out) {
  if (!script.is_array()) {
    out << json{{"error", "a scenario is a JSON list of steps"}}.dump() << "\n";
    return false;
  }
  for (const json& s : script) {
    json r = step(s);
    out << r.dump() << "\n";
    out.flush();
    if (r.contains("error")) return false;
  }
  return true;
}

void ScenarioDriver::holdKey(const std::string& key, bool down) {
  if (down) {
    heldKeys_.insert(key);
  } else if (heldKeys_.erase(key) > 0) {
    releasedKeys_.push_back(key);
  }
}

// Only arms the tap: it takes two frames run afterwards to press and release. Without a point, the
// last one used applies again.
void ScenarioDriver::tap(std::optional<Vec2> at) {
  tapFrames_ = 2;
  if (at) tapAt_ = *at;
}

json ScenarioDriver::runFrames(int n) {
  for (int i = 0; i < n; ++i) {
    Input& input = engine_.input();
    input.beginFrame();
    for (const std::string& k : releasedKeys_) input.setKey(k, false);
    releasedKeys_.clear();
    for (const std::string& k : heldKeys_) input.setKey(k, true);
    input.setTouches(touches_);
    if (unplugPad_) input.unplugGamepad();
    unplugPad_ = false;
    if (tapFrames_ == 2) {
      input.setPointer(tapAt_);
      input.setPointerButton(true);
      tapFrames_ = 1;
    } else if (tapFrames_ == 1) {
      input.setPointerButton(false);
      tapFrames_ = 0;
    }
    engine_.frame();
  }
  return {{"frame", engine_.time().frameCount()}, {"time", engine_.time().time()}};
}

json ScenarioDriver::step(const json& s) {
  json result = s;
  try {
    // The empty test also protects begin().key() in the unknown-step message below.
    if (!s.is_object() || s.empty()) throw ScenarioError("a step is a JSON object");
    auto it = steps().end();
    for (auto& [key, v] : s.items())
      if ((it = steps().find(key)) != steps().end()) break;
    if (it == steps().end()) throw ScenarioError("unknown step \"" + s.begin().key() + "\"");
    // The handler's keys win over echoed ones of the same name.
    result.update(it->second(*this, s));
  } catch (const ScenarioError& e) {
    // Must stay ahead of the std::exception handler, which would also catch a ScenarioError and
    // add its prefix.
    return json{{"error", e.what()}, {"step", s}};
  } catch (const std::exception& e) {
    return json{{"error", std::string("step failed: ") + e.what()}, {"step", s}};
  }
  return result;
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
// The driver's own scenario steps (the table of them is DESIGN section 5's): loading, frames and seconds,
// keys, taps and touches, clicks and operation calls, fields, the log, the random source and copies of
// templates.
#include "platform/app/Scenario.h"
#include "platform/core/Clickable.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace bf {

namespace {

std::string strArg(const json& step, const char* key) {
  if (!step.contains(key) || !step[key].is_string())
    throw ScenarioError(std::string("\"") + key + "\" must be a string");
  return step[key].get<std::string>();
}

// A key that some action of the engine's action map is bound to.
std::string keyArg(const Engine& engine, const json& v) {
  if (v.is_string() && engine.input().actions().forKey(v.get<std::string>()) != 0)
    return v.get<std::string>();
  std::string known;
  for (const ActionDef& a : engine.input().actions().actions())
    for (const std::string& k : a.keys)
      if (known.find("\"" + k + "\"") == std::string::npos)
        known += (known.empty() ? "\"" : ", \"") + k + "\"";
  throw ScenarioError("unknown key " + v.dump() + ": no action is bound to it (keys: " + known + ")");
}

Object& objectAt(Engine& engine, const std::string& path) {
  Object* o = engine.resolvePath(path);
  if (!o) throw ScenarioError("no object at path \"" + path + "\"");
  return *o;
}

// The key must be present, so callers test an optional one with contains first. The codec gets an
// empty context, which suits plain values such as vectors but not those that need an engine.
template <class V>
V valueArg(const json& step, const char* key) {
  V v{};
  if (Status st = FieldCodec<V>::load(step[key], v, LoadContext{}); !st)
    throw ScenarioError(std::string("\"") + key + "\": " + st.error());
  return v;
}

// The longest run one step may ask for: a day of game time at 60 frames per second, far above any test and
// far below where a count of frames would overflow.
constexpr int64_t kMaxStepFrames = 24LL * 60 * 60 * 60;

int framesArg(const json& s, const char* key) {
  const json& v = s[key];
  bool ok = v.is_number_unsigned()
                ? v.get<uint64_t>() <= uint64_t(kMaxStepFrames)
                : v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= kMaxStepFrames;
  if (!ok)
    throw ScenarioError("\"" + std::string(key) + "\" must be a whole number from 0 to " +
                        std::to_string(kMaxStepFrames) + ", not " + v.dump());
  return int(v.get<int64_t>());
}

// Seconds as a whole number of frames at `frameRate`, checked before the conversion can overflow.
int secondsArg(const json& v, const char* key, int frameRate) {
  double most = double(kMaxStepFrames) / frameRate;
  if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= most))
    throw ScenarioError("\"" + std::string(key) + "\" must be a number of seconds from 0 to " +
                        std::to_string(int64_t(most)) + ", not " + v.dump());
  return int(v.get<double>() * frameRate + 0.5);
}

json now(Engine& engine) {
  return {{"frame", engine.time().frameCount()}, {"time", engine.time().time()}};
}

// In place of the current scene; the frame that asks for it ends with the swap. "run_first_frame": false
// stops there, before any first activation of the new scene.
json loadStep(ScenarioDriver& d, const json& s) {
  Engine& engine = d.engine();
  std::string name = strArg(s, "load");
  const json& first = s.value("run_first_frame", json(true));
  if (!first.is_boolean()) throw ScenarioError("\"run_first_frame\" takes true or false");
  if (!engine.sceneExists(name)) throw ScenarioError("scene \"" + name + "\" is not in the build list");
  engine.loadScene(name);
  d.runFrames(1);
  if (!engine.activeScene() || engine.activeScene()->name != name)
    throw ScenarioError("scene \"" + name + "\" did not load (see the log)");
  return first.get<bool>() ? d.runFrames(1) : now(engine);
}

json framesStep(ScenarioDriver& d, const json& s) {
  return d.runFrames(framesArg(s, "frames"));
}

json secondsStep(ScenarioDriver& d, const json& s) {
  return d.runFrames(secondsArg(s["seconds"], "seconds", d.engine().config().frameRate));
}

json pressStep(ScenarioDriver& d, const json& s) {
  d.holdKey(keyArg(d.engine(), s["press"]), true);
  return json::object();
}

json releaseStep(ScenarioDriver& d, const json& s) {
  d.holdKey(keyArg(d.engine(), s["release"]), false);
  return json::object();
}

json tapStep(ScenarioDriver& d, const json& s) {
  // With no "at" the driver gets nullopt and keeps its last tap point.
  d.tap(s.contains("at") ? std::optional<Vec2>(valueArg<Vec2>(s, "at")) : std::nullopt);
  return json::object();
}

json touchesStep(ScenarioDriver& d, const json& s) {
  int touches = 0;
  if (Status st = loadNumber(s["touches"], touches); !st) throw ScenarioError("\"touches\": " + st.error());
  d.setTouches(touches);
  return json::object();
}

bool boolArg(const json& s, const char* key) {
  if (!s[key].is_boolean()) throw ScenarioError(std::string("\"") + key + "\" takes true or false");
  return s[key].get<bool>();
}

// The window as the player leaves it and comes back: it loses or regains the focus, it is hidden or shown
// again (these hold from the next frame on), a gamepad is unplugged (in the next frame).
json focusStep(Engine& engine, const json& s) {
  engine.input().setFocused(boolArg(s, "focus"));
  return json::object();
}

json visibleStep(Engine& engine, const json& s) {
  engine.input().setVisible(boolArg(s, "visible"));
  return json::object();
}

json unplugStep(ScenarioDriver& d, const json& s) {
  if (s["unplug"] != "gamepad") throw ScenarioError("\"unplug\" takes \"gamepad\"");
  d.unplugGamepad();
  return json::object();
}

json clickStep(Engine& engine, const json& s) {
  Object& o = objectAt(engine, strArg(s, "click"));
  // Clicks the first component that implements Clickable, directly and at once: no pointer input
  // or frame is involved, unlike a tap.
  for (auto& comp : o.components())
    if (auto* c = dynamic_cast<Clickable*>(comp.get())) {
      c->click();
      return json::object();
    }
  throw ScenarioError("\"" + o.path() + "\" has no button");
}

json callStep(Engine& engine, const json& s) {
  Object& o = objectAt(engine, strArg(s, "call"));
  std::string call = strArg(s, "op");
  size_t dot = call.find('.');
  // "Door.Open" gives type "Door" and op "Open". Without a dot, substr(0, npos) makes the whole
  // text the type and op stays empty.
  std::string type = call.substr(0, dot), op = dot == std::string::npos ? "" : call.substr(dot + 1);
  if (!engine.registry().findOp(type, op)) throw ScenarioError("unknown operation \"" + call + "\"");
  auto args = callArgs(s);
  if (!args) throw ScenarioError(args.error());
  // An empty string means success; anything else is the message to report.
  if (std::string err = callOperation(o, type, op, args.value()); !err.empty()) throw ScenarioError(err);
  return json::object();
}

json getStep(ScenarioDriver& d, const json& s) {
  return {{"value", d.fields().get(strArg(s, "get"), strArg(s, "field"))}};
}

json setStep(ScenarioDriver& d, const json& s) {
  // A step without "value" passes null, which some fields accept: an AudioClip field is cleared by
  // it.
  d.fields().set(strArg(s, "set"), strArg(s, "field"), s.value("value", json()));
  return json::object();
}

json dumpStep(ScenarioDriver& d, const json& s) {
  return {{"value", d.fields().dump(strArg(s, "dump"))}};
}

json waitUntilStep(ScenarioDriver& d, const json& s) {
  const json& w = s["wait_until"];
  if (!w.is_object() || !w.contains("get"))
    throw ScenarioError("\"wait_until\" takes {\"get\": PATH, \"field\": F}");
  std::string path = strArg(w, "get"), field = strArg(w, "field");
  const int rate = d.engine().config().frameRate;
  int maxFrames = s.contains("max_seconds") ? secondsArg(s["max_seconds"], "max_seconds", rate) : 10 * rate;
  double maxSeconds = double(maxFrames) / rate;
  const json& want = s.value("equals", json());
  for (int i = 0;; ++i) {
    json v = d.fields().get(path, field);
    if (v == want) {
      json out = now(d.engine());
      out["value"] = v;
      out["waited_frames"] = i;
      return out;
    }
    if (i >= maxFrames)
      throw ScenarioError("value stayed " + v.dump() + " for " + std::to_string(maxSeconds) + " s");
    d.runFrames(1);
  }
}

json logStep(Engine& engine, const json&) {
  json lines = json::array();
  for (auto& l : engine.log().take()) lines.push_back({{"level", logLevelName(l.level)}, {"text", l.text}});
  return {{"lines", lines}};
}

json seedStep(Engine& engine, const json& s) {
  if (!s["seed"].is_number_integer()) throw ScenarioError("\"seed\" must be a whole number");
  engine.seedRandom(s["seed"].get<uint64_t>());
  return json::object();
}

json drawsStep(Engine& engine, const json& s) {
  if (!s["draws"].is_array()) throw ScenarioError("\"draws\" must be a list of whole numbers");
  const std::string stream = s.contains("stream") ? strArg(s, "stream") : "course";
  if (stream != "course" && stream != "cosmetic")
    throw ScenarioError("\"stream\" is \"course\" or \"cosmetic\", not \"" + stream + "\"");
  Random& random = stream == "course" ? engine.courseRandom() : engine.cosmeticRandom();
  for (auto& d : s["draws"]) {
    int draw = 0;
    if (Status st = loadNumber(d, draw); !st) throw ScenarioError("\"draws\": " + st.error());
    random.force(draw);
  }
  return json::object();
}

json spawnStep(Engine& engine, const json& s) {
  std::string name = strArg(s, "spawn");
  Vec3 at = s.contains("at") ? valueArg<Vec3>(s, "at") : Vec3(0);
  Object* o = engine.spawn(name, at);
  if (!o) throw ScenarioError("cannot copy template \"" + name + "\" (see the log)");
  if (s.contains("name")) o->setName(strArg(s, "name"));
  return {{"path", o->path()}};
}

}  // namespace

BF_SCENARIO_STEP("load", loadStep)
BF_SCENARIO_STEP("frames", framesStep)
BF_SCENARIO_STEP("seconds", secondsStep)
BF_SCENARIO_STEP("press", pressStep)
BF_SCENARIO_STEP("release", releaseStep)
BF_SCENARIO_STEP("tap", tapStep)
BF_SCENARIO_STEP("touches", touchesStep)
BF_SCENARIO_STEP("focus", focusStep)
BF_SCENARIO_STEP("visible", visibleStep)
BF_SCENARIO_STEP("unplug", unplugStep)
BF_SCENARIO_STEP("click", clickStep)
BF_SCENARIO_STEP("call", callStep)
BF_SCENARIO_STEP("get", getStep)
BF_SCENARIO_STEP("set", setStep)
BF_SCENARIO_STEP("dump", dumpStep)
BF_SCENARIO_STEP("wait_until", waitUntilStep)
BF_SCENARIO_STEP("log", logStep)
BF_SCENARIO_STEP("seed", seedStep)
BF_SCENARIO_STEP("draws", drawsStep)
BF_SCENARIO_STEP("spawn", spawnStep)

}  // namespace bf

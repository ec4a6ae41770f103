#include "platform/app/Scenario.h"

#include <map>
#include <ostream>
#include <set>

#include "platform/core/Clickable.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace bf {

namespace {

std::map<std::string, ScenarioStep>& extraSteps() {
  static std::map<std::string, ScenarioStep> steps;
  return steps;
}

struct Statics {
  std::function<json()> get;
  std::function<bool(const std::string&, const json&)> set;
};
std::map<std::string, Statics, std::less<>>& statics() {
  static std::map<std::string, Statics, std::less<>> s;
  return s;
}

Key keyArg(const json& v) {
  Key k;
  if (!v.is_string() || !keyFromName(v.get<std::string>(), k))
    throw ScenarioError("unknown key " + v.dump() + " (Space, Escape, A, D, W, F1, Up, Down, Left, Right, Enter)");
  return k;
}

std::string strArg(const json& step, const char* key) {
  if (!step.contains(key) || !step[key].is_string()) throw ScenarioError(std::string("\"") + key + "\" must be a string");
  return step[key].get<std::string>();
}

json objectField(const Object& o, std::string_view f) {
  if (f == "position") return FieldCodec<Vec3>::save(o.position());
  if (f == "localPosition") return FieldCodec<Vec3>::save(o.localPosition());
  if (f == "active") return o.activeSelf();
  if (f == "activeInTree") return o.activeInTree();
  if (f == "name") return o.name();
  if (f == "tag") return o.tag();
  return json();
}

}  // namespace

bool registerScenarioStep(const std::string& key, ScenarioStep step) {
  extraSteps()[key] = std::move(step);
  return true;
}

bool registerScenarioStatic(const std::string& name, std::function<json()> get,
                            std::function<bool(const std::string&, const json&)> set) {
  statics()[name] = {std::move(get), std::move(set)};
  return true;
}

bool ScenarioDriver::run(const json& steps, std::ostream& out) {
  if (!steps.is_array()) {
    out << json{{"error", "a scenario is a JSON list of steps"}}.dump() << "\n";
    return false;
  }
  for (const json& s : steps) {
    json r = step(s);
    out << r.dump() << "\n";
    out.flush();
    if (r.contains("error")) return false;
  }
  return true;
}

json ScenarioDriver::runFrames(int n) {
  for (int i = 0; i < n; ++i) {
    Input& input = engine_.input();
    input.beginFrame();
    for (size_t k = 0; k < size_t(Key::Count); ++k) input.setKey(Key(k), heldKeys_.count(int(k)) > 0);
    input.setTouches(touches_);
    if (tapFrames_ == 2) {
      input.setPointer(Vec2(tapX_, tapY_));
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

namespace {

Component* componentOf(Object& o, const std::string& type) {
  for (auto& c : o.components())
    if (c->typeInfo().name == type) return c.get();
  return nullptr;
}

std::pair<std::string, std::string> splitField(const std::string& f) {
  size_t dot = f.find('.');
  if (dot == std::string::npos) return {"", f};
  return {f.substr(0, dot), f.substr(dot + 1)};
}

// The longest run one step may ask for: a day of game time at 60 frames per second, far above any test and far
// below where a count of frames would overflow.
constexpr int64_t kMaxStepFrames = 24LL * 60 * 60 * 60;

int framesArg(const json& s, const char* key) {
  const json& v = s[key];
  bool ok = v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(kMaxStepFrames)
                                   : v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= kMaxStepFrames;
  if (!ok)
    throw ScenarioError("\"" + std::string(key) + "\" must be a whole number from 0 to " + std::to_string(kMaxStepFrames) +
                        ", not " + v.dump());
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

}  // namespace

json ScenarioDriver::step(const json& s) {
  json result = s;
  try {
    if (!s.is_object() || s.empty()) throw ScenarioError("a step is a JSON object");
    auto resolve = [&](const std::string& path) -> Object& {
      Object* o = engine_.resolvePath(path);
      if (!o) throw ScenarioError("no object at path \"" + path + "\"");
      return *o;
    };
    if (s.contains("load")) {
      std::string name = strArg(s, "load");
      if (!engine_.sceneExists(name)) throw ScenarioError("scene \"" + name + "\" is not in the build list");
      engine_.loadScene(name);
      runFrames(1);
      if (!engine_.activeScene() || engine_.activeScene()->name != name)
        throw ScenarioError("scene \"" + name + "\" did not load (see the log)");
      result.update(runFrames(1));
    } else if (s.contains("frames")) {
      result.update(runFrames(framesArg(s, "frames")));
    } else if (s.contains("seconds")) {
      result.update(runFrames(secondsArg(s["seconds"], "seconds", engine_.config().frameRate)));
    } else if (s.contains("press")) {
      heldKeys_.insert(int(keyArg(s["press"])));
    } else if (s.contains("release")) {
      heldKeys_.erase(int(keyArg(s["release"])));
    } else if (s.contains("tap")) {
      tapFrames_ = 2;
      if (s.contains("at")) {
        LoadContext ctx;
        Vec2 at;
        if (Status st = FieldCodec<Vec2>::load(s["at"], at, ctx); !st) throw ScenarioError("\"at\": " + st.error());
        tapX_ = at.x;
        tapY_ = at.y;
      }
    } else if (s.contains("touches")) {
      if (Status st = loadNumber(s["touches"], touches_); !st) throw ScenarioError("\"touches\": " + st.error());
    } else if (s.contains("click")) {
      Object& o = resolve(strArg(s, "click"));
      Clickable* c = nullptr;
      for (auto& comp : o.components())
        if ((c = dynamic_cast<Clickable*>(comp.get()))) break;
      if (!c) throw ScenarioError("\"" + o.path() + "\" has no button");
      c->click();
    } else if (s.contains("call")) {
      Object& o = resolve(strArg(s, "call"));
      auto [type, op] = splitField(strArg(s, "op"));
      const TypeInfo* t = engine_.registry().find(type);
      if (!t || !t->op(op)) throw ScenarioError("unknown operation \"" + s["op"].get<std::string>() + "\"");
      std::string err = callOperation(o, type, op, s.value("arg", json()));
      if (!err.empty()) throw ScenarioError(err);
    } else if (s.contains("set") || s.contains("get")) {
      bool set = s.contains("set");
      std::string path = strArg(s, set ? "set" : "get");
      std::string field = strArg(s, "field");
      if (path.rfind("static:", 0) == 0) {
        auto it = statics().find(path.substr(7));
        if (it == statics().end()) throw ScenarioError("unknown static \"" + path + "\"");
        if (set) {
          if (!it->second.set || !it->second.set(field, s.value("value", json())))
            throw ScenarioError("cannot set \"" + field + "\" of " + path);
        } else {
          json all = it->second.get();
          if (!all.contains(field)) throw ScenarioError("unknown field \"" + field + "\" of " + path);
          result["value"] = all[field];
        }
        return result;
      }
      Object& o = resolve(path);
      auto [type, name] = splitField(field);
      if (type.empty()) {
        json v = objectField(o, name);
        if (v.is_null()) throw ScenarioError("unknown object field \"" + field + "\"");
        if (set) {
          LoadContext ctx{&engine_, "scenario", &o};
          const json& value = s.value("value", json());
          if (name == "position" || name == "localPosition") {
            Vec3 p;
            if (Status st = FieldCodec<Vec3>::load(value, p, ctx); !st) throw ScenarioError(st.error());
            name == "position" ? o.setPosition(p) : o.setLocalPosition(p);
          } else if (name == "active") {
            if (!value.is_boolean()) throw ScenarioError("\"active\" takes true or false");
            o.setActive(value.get<bool>());
          } else {
            throw ScenarioError("\"" + field + "\" cannot be set");
          }
        } else {
          result["value"] = v;
        }
        return result;
      }
      Component* c = componentOf(o, type);
      if (!c) throw ScenarioError("no " + type + " on \"" + o.path() + "\"");
      const FieldInfo* f = c->typeInfo().field(name);
      if (!f) throw ScenarioError("unknown field \"" + field + "\"");
      if (set) {
        LoadContext ctx{&engine_, "scenario", &o};
        if (Status st = f->set(*c, s.value("value", json()), ctx); !st) throw ScenarioError(field + ": " + st.error());
      } else {
        result["value"] = f->get(*c);
      }
    } else if (s.contains("dump")) {
      Object& o = resolve(strArg(s, "dump"));
      json d = {{"name", o.name()}, {"tag", o.tag()}, {"active", o.activeSelf()},
                {"activeInTree", o.activeInTree()}, {"position", FieldCodec<Vec3>::save(o.position())}};
      json comps = json::object();
      for (auto& c : o.components()) {
        json fields = json::object();
        for (auto& f : c->typeInfo().fields) fields[f.name] = f.get(*c);
        comps[c->typeInfo().name] = fields;
      }
      d["components"] = comps;
      json kids = json::array();
      for (Object* k : o.children())
        if (!k->removed()) kids.push_back(k->name());
      d["children"] = kids;
      result["value"] = d;
    } else if (s.contains("wait_until")) {
      const json& w = s["wait_until"];
      if (!w.is_object() || !w.contains("get")) throw ScenarioError("\"wait_until\" takes {\"get\": PATH, \"field\": F}");
      int maxFrames = s.contains("max_seconds") ? secondsArg(s["max_seconds"], "max_seconds", engine_.config().frameRate)
                                                : 10 * engine_.config().frameRate;
      double maxSeconds = double(maxFrames) / engine_.config().frameRate;
      const json& want = s.value("equals", json());
      for (int i = 0;; ++i) {
        json g = step(w);
        if (g.contains("error")) throw ScenarioError(g["error"].get<std::string>());
        if (g["value"] == want) {
          result["value"] = g["value"];
          result["waited_frames"] = i;
          break;
        }
        if (i >= maxFrames)
          throw ScenarioError("value stayed " + g["value"].dump() + " for " + std::to_string(maxSeconds) + " s");
        runFrames(1);
      }
      result.update(json{{"frame", engine_.time().frameCount()}, {"time", engine_.time().time()}});
    } else if (s.contains("log")) {
      json lines = json::array();
      for (auto& l : engine_.log().take()) lines.push_back({{"level", logLevelName(l.level)}, {"text", l.text}});
      result["lines"] = lines;
    } else if (s.contains("seed")) {
      if (!s["seed"].is_number_integer()) throw ScenarioError("\"seed\" must be a whole number");
      engine_.random().seed(s["seed"].get<uint64_t>());
    } else if (s.contains("draws")) {
      if (!s["draws"].is_array()) throw ScenarioError("\"draws\" must be a list of whole numbers");
      for (auto& d : s["draws"]) {
        int draw = 0;
        if (Status st = loadNumber(d, draw); !st) throw ScenarioError("\"draws\": " + st.error());
        engine_.random().force(draw);
      }
    } else if (s.contains("spawn")) {
      std::string name = strArg(s, "spawn");
      Vec3 at(0);
      if (s.contains("at")) {
        LoadContext ctx;
        if (Status st = FieldCodec<Vec3>::load(s["at"], at, ctx); !st) throw ScenarioError("\"at\": " + st.error());
      }
      Object* o = engine_.instantiate(name, at);
      if (!o) throw ScenarioError("cannot copy template \"" + name + "\" (see the log)");
      if (s.contains("name")) o->setName(strArg(s, "name"));
      result["path"] = o->path();
    } else {
      // A step is named by the first of its keys that is a known step (others are its options).
      auto it = extraSteps().end();
      for (auto& [key, v] : s.items())
        if ((it = extraSteps().find(key)) != extraSteps().end()) break;
      if (it == extraSteps().end()) throw ScenarioError("unknown step \"" + s.begin().key() + "\"");
      result.update(it->second(engine_, s));
    }
  } catch (const ScenarioError& e) {
    return json{{"error", e.what()}, {"step", s}};
  } catch (const std::exception& e) {
    return json{{"error", std::string("step failed: ") + e.what()}, {"step", s}};
  }
  return result;
}

}  // namespace bf

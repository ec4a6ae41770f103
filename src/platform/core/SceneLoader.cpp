#include "platform/core/SceneLoader.h"

#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"

namespace bf {

namespace {
constexpr int kMaxTemplateDepth = 16;

std::string where(const std::string& file, const Object& o) { return file + ": object \"" + o.path() + "\""; }

bool isObjectKey(const std::string& k) {
  static const char* keys[] = {"name", "tag", "active", "position", "rotation", "scale", "components", "children",
                               "template", "overrides"};
  for (const char* key : keys)
    if (k == key) return true;
  return false;
}
}  // namespace

std::string SceneLoader::templatePath(const std::string& name) const {
  return engine_.assetsDir() + "/templates/" + name + ".json";
}

Result<json> SceneLoader::readJson(const std::string& file) {
  std::ifstream in(file);
  if (!in) return Error{file + ": cannot open the file"};
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return json::parse(ss.str());
  } catch (const json::parse_error& e) {
    return Error{file + ": not valid JSON: " + e.what()};
  }
}

Result<const json*> SceneLoader::templateJson(const std::string& name) {
  if (!Assets::safeName(name)) return Error{"bad template name \"" + name + "\""};
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    auto r = readJson(templatePath(name));
    if (!r) return Error{r.error()};
    if (!r.value().is_object()) return Error{templatePath(name) + ": a template holds one object"};
    it = templates_.emplace(name, std::move(r.value())).first;
  }
  return &it->second;
}

Status SceneLoader::applyObjectKeys(const json& j, Object& o, const std::string& file, Build&, bool isInstance) {
  LoadContext ctx{&engine_, file, &o, nullptr, nullptr};
  for (auto& [k, v] : j.items()) {
    if (!isObjectKey(k)) return Status::fail(where(file, o) + ": unknown key \"" + k + "\"");
    if (isInstance && (k == "components" || k == "children"))
      return Status::fail(where(file, o) + ": a template instance takes \"overrides\", not \"" + k + "\"");
  }
  if (j.contains("name")) {
    if (!j["name"].is_string()) return Status::fail(where(file, o) + ": \"name\" must be a string");
    o.setName(j["name"].get<std::string>());
  }
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) return Status::fail(where(file, o) + ": \"tag\" must be a string");
    o.setTag(j["tag"].get<std::string>());
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) return Status::fail(where(file, o) + ": \"active\" must be true or false");
    o.activeSelf_ = j["active"].get<bool>();
  }
  auto vec = [&](const char* key, auto setter) -> Status {
    if (!j.contains(key)) return {};
    Vec3 v;
    Status s = FieldCodec<Vec3>::load(j[key], v, ctx);
    if (!s) return Status::fail(where(file, o) + ": \"" + key + "\": " + s.error());
    setter(v);
    return {};
  };
  if (Status s = vec("position", [&](Vec3 v) { o.setLocalPosition(v); }); !s) return s;
  if (Status s = vec("rotation", [&](Vec3 v) { o.setLocalRotation(quatFromEulerDegrees(v)); }); !s) return s;
  if (Status s = vec("scale", [&](Vec3 v) { o.setLocalScale(v); }); !s) return s;
  return {};
}

Status SceneLoader::addComponent(const json& c, Object& o, const std::string& file, Object* templateRoot, Build& b) {
  if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
    return Status::fail(where(file, o) + ": a component needs a \"type\"");
  std::string type = c["type"].get<std::string>();
  const TypeInfo* info = engine_.registry().find(type);
  if (!info) return Status::fail(where(file, o) + ": unknown component type \"" + type + "\"");
  Component& comp = o.addComponent(info->make(), info->type);
  for (auto& [k, v] : c.items()) {
    if (k == "type") continue;
    if (k == "enabled") {
      if (!v.is_boolean()) return Status::fail(where(file, o) + ": field \"" + type + ".enabled\": expected true or false");
      comp.enabled_ = v.get<bool>();
      continue;
    }
    const FieldInfo* f = info->field(k);
    if (!f) return Status::fail(where(file, o) + ": unknown field \"" + type + "." + k + "\"");
    if (!f->inScenes) return Status::fail(where(file, o) + ": field \"" + type + "." + k + "\" is not set in scenes");
    b.fields.push_back({&comp, f, v, "field \"" + type + "." + k + "\"", &o, templateRoot, file});
  }
  return {};
}

Status SceneLoader::applyOverrides(const json& overrides, Object& inst, const std::string& file, Build& b) {
  if (!overrides.is_object()) return Status::fail(where(file, inst) + ": \"overrides\" must be an object");
  for (auto& [path, sets] : overrides.items()) {
    Object* target = path.empty() ? &inst : inst.find(path);
    if (!target) return Status::fail(where(file, inst) + ": override path \"" + path + "\" is not in the template");
    if (!sets.is_object()) return Status::fail(where(file, *target) + ": an override is an object of fields");
    json objectKeys = json::object();
    for (auto& [k, v] : sets.items()) {
      size_t dot = k.find('.');
      if (dot == std::string::npos) {
        objectKeys[k] = v;
        continue;
      }
      std::string type = k.substr(0, dot), field = k.substr(dot + 1);
      Component* comp = nullptr;
      for (auto& c : target->components())
        if (c->typeInfo().name == type) comp = c.get();
      if (!comp) return Status::fail(where(file, *target) + ": override \"" + k + "\": no " + type + " on it");
      if (field == "enabled") {
        if (!v.is_boolean()) return Status::fail(where(file, *target) + ": override \"" + k + "\": expected true or false");
        comp->enabled_ = v.get<bool>();
        continue;
      }
      const FieldInfo* f = comp->typeInfo().field(field);
      if (!f) return Status::fail(where(file, *target) + ": unknown field \"" + k + "\"");
      if (!f->inScenes) return Status::fail(where(file, *target) + ": field \"" + k + "\" is not set in scenes");
      b.fields.push_back({comp, f, v, "field \"" + k + "\"", target, nullptr, file});
    }
    for (auto& [k, v] : objectKeys.items())
      if (k == "components" || k == "children" || k == "template" || k == "overrides")
        return Status::fail(where(file, *target) + ": override key \"" + k + "\" is not allowed");
    if (Status s = applyObjectKeys(objectKeys, *target, file, b, false); !s) return s;
  }
  return {};
}

Status SceneLoader::buildObject(const json& j, Object* parent, const std::string& file, Object* templateRoot,
                                Build& b, int depth, Object** out) {
  if (!j.is_object()) return Status::fail(file + ": an object must be a JSON object");
  std::unique_ptr<Object> owned = engine_.makeObject(j.value("name", std::string("Object")));
  Object& o = *owned;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  }
  b.objects.push_back(std::move(owned));
  if (!parent) b.roots.push_back(&o);
  if (out) *out = &o;

  if (j.contains("template")) {
    if (!j["template"].is_string()) return Status::fail(where(file, o) + ": \"template\" must be a name");
    if (depth >= kMaxTemplateDepth) return Status::fail(where(file, o) + ": templates nested too deep (a cycle?)");
    std::string name = j["template"].get<std::string>();
    auto t = templateJson(name);
    if (!t) return Status::fail(where(file, o) + ": " + t.error());
    const json& tj = *t.value();
    std::string tfile = templatePath(name);
    // The template's own keys first, its components and children below this same object.
    json own = tj;
    own.erase("components");
    own.erase("children");
    if (Status s = applyObjectKeys(own, o, tfile, b, false); !s) return s;
    if (tj.contains("components")) {
      if (!tj["components"].is_array()) return Status::fail(where(tfile, o) + ": \"components\" must be a list");
      for (const json& c : tj["components"])
        if (Status s = addComponent(c, o, tfile, &o, b); !s) return s;
    }
    if (tj.contains("children")) {
      if (!tj["children"].is_array()) return Status::fail(where(tfile, o) + ": \"children\" must be a list");
      for (const json& c : tj["children"])
        if (Status s = buildObject(c, &o, tfile, &o, b, depth + 1, nullptr); !s) return s;
    }
    json inst = j;
    inst.erase("template");
    json overrides = inst.contains("overrides") ? inst["overrides"] : json::object();
    inst.erase("overrides");
    if (Status s = applyObjectKeys(inst, o, file, b, true); !s) return s;
    return applyOverrides(overrides, o, file, b);
  }

  if (Status s = applyObjectKeys(j, o, file, b, false); !s) return s;
  if (j.contains("overrides")) return Status::fail(where(file, o) + ": \"overrides\" belongs to a template instance");
  if (j.contains("components")) {
    if (!j["components"].is_array()) return Status::fail(where(file, o) + ": \"components\" must be a list");
    for (const json& c : j["components"])
      if (Status s = addComponent(c, o, file, templateRoot, b); !s) return s;
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) return Status::fail(where(file, o) + ": \"children\" must be a list");
    for (const json& c : j["children"])
      if (Status s = buildObject(c, &o, file, templateRoot, b, depth, nullptr); !s) return s;
  }
  return {};
}

Status SceneLoader::resolveFields(Build& b) {
  for (auto& f : b.fields) {
    LoadContext ctx{&engine_, f.file, f.self, f.templateRoot, &b.roots};
    Status s = f.field->set(*f.component, f.value, ctx);
    if (!s) return Status::fail(where(f.file, *f.self) + ": " + f.where + ": " + s.error());
  }
  return {};
}

Result<std::vector<std::unique_ptr<Object>>> SceneLoader::prepare(const std::string& file) {
  auto r = readJson(file);
  if (!r) return Error{r.error()};
  const json& j = r.value();
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
    return Error{file + ": a scene is {\"objects\": [...]}"};
  for (auto& [k, v] : j.items())
    if (k != "objects") return Error{file + ": unknown key \"" + k + "\""};
  Build b;
  for (const json& o : j["objects"])
    if (Status s = buildObject(o, nullptr, file, nullptr, b, 0, nullptr); !s) return Error{s.error()};
  if (Status s = resolveFields(b); !s) return Error{s.error()};
  return std::move(b.objects);
}

Status SceneLoader::loadInto(const std::string& file, Scene& scene) {
  auto objects = prepare(file);
  if (!objects) return Status::fail(objects.error());
  engine_.adopt(std::move(objects.value()), scene, nullptr);
  return {};
}

Result<Object*> SceneLoader::instantiate(const std::string& templateName, Scene& scene, Object* parent, Vec3 position,
                                         Quat rotation) {
  Build b;
  Object* root = nullptr;
  json j = {{"template", templateName}};
  if (Status s = buildObject(j, nullptr, "(copy)", nullptr, b, 0, &root); !s) return Error{s.error()};
  if (parent) {
    // Given in world space; kept as local values until the copy joins its parent.
    position = Vec3(glm::inverse(parent->worldMatrix()) * glm::vec4(position, 1));
    rotation = glm::inverse(parent->rotation()) * rotation;
  }
  root->setLocalPosition(position);
  root->setLocalRotation(rotation);
  if (Status s = resolveFields(b); !s) return Error{s.error()};
  engine_.adopt(std::move(b.objects), scene, parent);
  return root;
}

}  // namespace bf

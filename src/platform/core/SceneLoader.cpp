// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/SceneLoader.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"

namespace bf {

namespace {
// Counts only steps from a template into its own children: buildObject starts at depth 0 and
// expands templates at depths 0 to 15. A template that holds itself as a child therefore ends in
// an error.
constexpr int kMaxTemplateDepth = 16;
// Levels of objects below a root, templates' children included: far above any real scene, and checked before
// recursing so that a hostile file cannot overflow the stack.
constexpr int kMaxObjectDepth = 64;

// The level a new object below `parent` would get: 0 for a null parent, 1 below a root, and so on
// up the parent chain.
int levelOf(const Object* parent) {
  int level = 0;
  for (const Object* p = parent; p; p = p->parent()) ++level;
  return level;
}

std::string where(const std::string& file, const Object& o) {
  return file + ": object \"" + o.path() + "\"";
}

bool isObjectKey(const std::string& k) {
  static const char* keys[] = {"name",  "tag",        "active",   "position", "rotation",
                               "scale", "components", "children", "template", "overrides"};
  for (const char* key : keys)
    if (k == key) return true;
  return false;
}
}  // namespace

std::string SceneLoader::templatePath(const std::string& name) const {
  return engine_.assetsDir() + "/templates/" + name + ".json";
}

// Reads a template once and then serves it from templates_. A failed read is not cached, so the
// next call tries the file again. The returned pointer, and the file name and JSON behind it, stay
// valid while more templates are added, because a std::map does not move its entries; pending
// fields rely on this.
Result<const SceneLoader::Template*> SceneLoader::templateJson(const std::string& name) {
  if (!Assets::safeName(name)) return Error{"bad template name \"" + name + "\""};
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    std::string file = templatePath(name);
    auto r = readSharedJsonFile(file);
    if (!r) return Error{r.error()};
    if (!r.value()->is_object()) return Error{file + ": a template holds one object"};
    it = templates_.emplace(name, Template{std::move(file), std::move(r.value())}).first;
  }
  return &it->second;
}

Status SceneLoader::applyObjectKeys(const json& j, Object& o, const std::string& file, Build&,
                                    bool isInstance) {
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
    o.active_ = j["active"].get<bool>();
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

Status SceneLoader::addComponent(const json& c, Object& o, const std::string& file, Object* templateRoot,
                                 Build& b) {
  if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
    return Status::fail(where(file, o) + ": a component needs a \"type\"");
  std::string type = c["type"].get<std::string>();
  const TypeInfo* info = engine_.registry().find(type);
  if (!info) return Status::fail(where(file, o) + ": unknown component type \"" + type + "\"");
  Component& comp = o.addComponent(info->make(), info->type);
  for (auto& [k, v] : c.items()) {
    if (k == "type") continue;
    if (k == "enabled") {
      if (!v.is_boolean())
        return Status::fail(where(file, o) + ": field \"" + type + ".enabled\": expected true or false");
      comp.enabled_ = v.get<bool>();
      continue;
    }
    const FieldInfo* f = info->field(k);
    if (!f) return Status::fail(where(file, o) + ": unknown field \"" + type + "." + k + "\"");
    if (!f->inScenes)
      return Status::fail(where(file, o) + ": field \"" + type + "." + k + "\" is not set in scenes");
    b.fields.push_back({&comp, f, &v, info->name, k, &o, templateRoot, &file});
  }
  return {};
}

Status SceneLoader::applyOverrides(const json& overrides, Object& inst, const std::string& file, Build& b) {
  if (!overrides.is_object()) return Status::fail(where(file, inst) + ": \"overrides\" must be an object");
  for (auto& [path, sets] : overrides.items()) {
    Object* target = path.empty() ? &inst : inst.find(path);
    if (!target)
      return Status::fail(where(file, inst) + ": override path \"" + path + "\" is not in the template");
    if (sets.is_null()) {
      if (target == &inst)
        return Status::fail(where(file, inst) + ": an instance cannot take out its own root");
      dropObject(*target, b);
      continue;
    }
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
      if (!comp)
        return Status::fail(where(file, *target) + ": override \"" + k + "\": no " + type + " on it");
      if (field == "enabled") {
        if (!v.is_boolean())
          return Status::fail(where(file, *target) + ": override \"" + k + "\": expected true or false");
        comp->enabled_ = v.get<bool>();
        continue;
      }
      const FieldInfo* f = comp->typeInfo().field(field);
      if (!f) return Status::fail(where(file, *target) + ": unknown field \"" + k + "\"");
      if (!f->inScenes)
        return Status::fail(where(file, *target) + ": field \"" + k + "\" is not set in scenes");
      std::string_view key = k;
      // The instance's value replaces the template's, which is then never read (it may name objects the
      // instance takes out).
      std::erase_if(b.fields, [&](const PendingField& p) { return p.component == comp && p.field == f; });
      b.fields.push_back({comp, f, &v, key.substr(0, dot), key.substr(dot + 1), target, nullptr, &file});
    }
    for (auto& [k, v] : objectKeys.items())
      if (k == "components" || k == "children" || k == "template" || k == "overrides")
        return Status::fail(where(file, *target) + ": override key \"" + k + "\" is not allowed");
    if (Status s = applyObjectKeys(objectKeys, *target, file, b, false); !s) return s;
  }
  return {};
}

void SceneLoader::dropObject(Object& o, Build& b) {
  std::vector<const Object*> dropped;
  for (const auto& x : b.objects)
    if (x.get() == &o || x->isDescendantOf(o)) dropped.push_back(x.get());
  auto isDropped = [&](const Object* x) {
    return std::find(dropped.begin(), dropped.end(), x) != dropped.end();
  };
  std::erase_if(b.fields, [&](const PendingField& f) { return isDropped(f.self); });
  std::erase(o.parent_->children_, &o);
  std::erase_if(b.objects, [&](const std::unique_ptr<Object>& x) { return isDropped(x.get()); });
}

Status SceneLoader::buildObject(const json& j, Object* parent, const std::string& file, Object* templateRoot,
                                Build& b, int depth, Object** out) {
  if (!j.is_object()) return Status::fail(file + ": an object must be a JSON object");
  if (levelOf(parent) >= kMaxObjectDepth)
    return Status::fail(where(file, *parent) + ": children nested more than " +
                        std::to_string(kMaxObjectDepth) + " deep");
  const json* given = j.contains("name") ? &j["name"] : nullptr;
  if (given && !given->is_string())
    return Status::fail(file + ": object " +
                        (parent ? "below \"" + parent->path() + "\"" : std::string("at the top")) +
                        ": \"name\" must be a string, not " + given->dump());
  std::unique_ptr<Object> owned =
      engine_.makeObject(given ? given->get<std::string>() : std::string("Object"));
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
    const std::string name = j["template"].get<std::string>();
    if (std::find(b.templateChain.begin(), b.templateChain.end(), name) != b.templateChain.end()) {
      std::string chain;
      for (const std::string& t : b.templateChain) chain += t + " > ";
      return Status::fail(where(file, o) + ": template \"" + name + "\" includes itself (" + chain + name +
                          ")");
    }
    if (depth >= kMaxTemplateDepth)
      return Status::fail(where(file, o) + ": templates nested more than " +
                          std::to_string(kMaxTemplateDepth) + " deep");
    auto t = templateJson(name);
    if (!t) return Status::fail(where(file, o) + ": " + t.error());
    b.templateChain.push_back(name);
    const json& tj = *t.value()->object;
    const std::string& tfile = t.value()->file;
    // The template's own keys first, its components and children below this same object.
    if (Status s = applyObjectKeys(tj, o, tfile, b, false); !s) return s;
    // The copy's own name from the start, so that messages about its parts name them as the copy's.
    if (given) o.setName(given->get<std::string>());
    if (tj.contains("components")) {
      if (!tj["components"].is_array())
        return Status::fail(where(tfile, o) + ": \"components\" must be a list");
      for (const json& c : tj["components"])
        if (Status s = addComponent(c, o, tfile, &o, b); !s) return s;
    }
    if (tj.contains("children")) {
      if (!tj["children"].is_array()) return Status::fail(where(tfile, o) + ": \"children\" must be a list");
      for (const json& c : tj["children"])
        if (Status s = buildObject(c, &o, tfile, &o, b, depth + 1, nullptr); !s) return s;
    }
    b.templateChain.pop_back();
    if (Status s = applyObjectKeys(j, o, file, b, true); !s) return s;
    static const json none = json::object();
    return applyOverrides(j.contains("overrides") ? j["overrides"] : none, o, file, b);
  }

  if (Status s = applyObjectKeys(j, o, file, b, false); !s) return s;
  if (j.contains("overrides"))
    return Status::fail(where(file, o) + ": \"overrides\" belongs to a template instance");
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
  LoadContext ctx{&engine_, "", nullptr, nullptr, &b.roots};
  for (auto& f : b.fields) {
    if (ctx.file != *f.file) ctx.file = *f.file;
    ctx.self = f.self;
    ctx.templateRoot = f.templateRoot;
    Status s;
    try {
      s = f.field->set(*f.component, *f.value, ctx);
    } catch (const std::exception& e) {
      s = Status::fail(e.what());
    }
    if (!s)
      return Status::fail(where(*f.file, *f.self) + ": field \"" + std::string(f.type) + "." +
                          std::string(f.name) + "\": " + s.error());
  }
  return {};
}

Result<std::vector<std::unique_ptr<Object>>> SceneLoader::prepare(const std::string& file) {
  // The checks above are meant to catch every fault; this keeps one that slipped past them from ending the
  // game.
  try {
    return prepareChecked(file);
  } catch (const std::exception& e) {
    return Error{file + ": " + e.what()};
  }
}

Result<std::vector<std::unique_ptr<Object>>> SceneLoader::prepareChecked(const std::string& file) {
  auto r = readSharedJsonFile(file);
  if (!r) return Error{r.error()};
  // `r` keeps the JSON alive until this function returns, and the queued fields point into it;
  // they are all read before then.
  const json& j = *r.value();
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

Result<Object*> SceneLoader::spawn(const std::string& templateName, Scene& scene, Object* parent,
                                   Vec3 position, Quat rotation) {
  Build b;
  Object* root = nullptr;
  const json j = {{"template", templateName}};
  const std::string file = "(copy)";
  try {
    if (Status s = buildObject(j, nullptr, file, nullptr, b, 0, &root); !s) return Error{s.error()};
  } catch (const std::exception& e) {
    return Error{templatePath(templateName) + ": " + e.what()};
  }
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

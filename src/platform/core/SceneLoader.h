// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads scene files and templates (JSON) into objects. Strict: an unknown key, type, field or path is an
// error that names the file, the object path and the field, and nothing of that file is adopted.
//
// Scene file:  {"objects": [OBJECT, ...]}
// OBJECT:      {"name": "Wall", "tag": "Border", "active": true, "position": [x, y, z], "rotation": [x, y, z]
//               (Euler degrees), "scale": [x, y, z], "components": [{"type": "BoxCollider", "enabled": true,
//               "size": [1, 1, 1], ...}], "children": [OBJECT, ...]}
//            | {"template": "Breakable", "name": ..., "position": ..., "rotation": ..., "scale": ...,
//            "active": ...,
//               "overrides": {"": {"Breakable.health": 3}, "Piece1": {"active": false,
//               "MeshRenderer.material": ...},
//                             "Piece2": null}}   (null: this copy goes without that part of the template)
// Template:    assets/templates/<Name>.json holds one OBJECT; paths inside it start below its own root. Its
//              objects may be instances of other templates, with overrides of their own, but never of itself.
// Positions, rotations and scales are local to the parent.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace bf {

class Engine;
class Object;
struct Scene;
struct FieldInfo;
class Component;
using json = nlohmann::json;

class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine) : engine_(engine) {}
  // Builds every object of the file and reads every field; adopts them into `scene` only if all is well.
  Status loadInto(const std::string& file, Scene& scene);
  // Builds every object of the file and reads every field, without adopting them (in pre-order, for
  // Engine::adopt). Nothing is kept on error.
  Result<std::vector<std::unique_ptr<Object>>> prepare(const std::string& file);
  // Builds a copy of a template and adopts it (creation runs before this returns).
  Result<Object*> spawn(const std::string& templateName, Scene& scene, Object* parent, Vec3 position,
                        Quat rotation);
  // The path of a template file.
  std::string templatePath(const std::string& name) const;

 private:
  // A field read once every object of the file exists. Its value, names and file live in the scene's JSON,
  // the template cache and the registry, which outlast the build.
  struct PendingField {
    Component* component;
    const FieldInfo* field;
    const json* value;
    std::string_view type, name;  // for messages: field "type.name"
    Object* self;
    Object* templateRoot;
    const std::string* file;
  };
  struct Template {
    std::string file;
    std::shared_ptr<const json> object;
  };
  struct Build {
    std::vector<std::unique_ptr<Object>> objects;  // pre-order
    std::vector<Object*> roots;
    std::vector<PendingField> fields;
    std::vector<std::string> templateChain;  // the templates being copied, outermost first
  };
  Result<std::vector<std::unique_ptr<Object>>> prepareChecked(const std::string& file);
  Result<const Template*> templateJson(const std::string& name);
  Status buildObject(const json& j, Object* parent, const std::string& file, Object* templateRoot, Build& b,
                     int depth, Object** out);
  Status applyOverrides(const json& overrides, Object& instance, const std::string& file, Build& b);
  // Takes `o` and everything below it out of the build, with the fields still to be read on them.
  void dropObject(Object& o, Build& b);
  Status applyObjectKeys(const json& j, Object& o, const std::string& file, Build& b, bool isInstance);
  Status addComponent(const json& c, Object& o, const std::string& file, Object* templateRoot, Build& b);
  Status resolveFields(Build& b);

  Engine& engine_;
  std::map<std::string, Template> templates_;
};

}  // namespace bf

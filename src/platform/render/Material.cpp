// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/Material.h"

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"

namespace bf {

namespace {

Result<Shading> parseShading(const json& j) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s == "lit") return Shading::Lit;
    if (s == "unlit") return Shading::Unlit;
    if (s == "glow") return Shading::Glow;
  }
  // Reached by values that are not strings as well as by unknown words.
  return Error{"\"shading\" must be \"lit\", \"unlit\" or \"glow\""};
}

// The result is a shared pointer to a constant handle: the handle cannot be pointed elsewhere, but
// the Material behind it stays changeable.
Result<std::shared_ptr<const MaterialPtr>> readMaterial(const std::string& file, const std::string& name) {
  auto read = readJsonFile(file, "no such material file");
  if (!read) return Error{read.error()};
  const json& j = read.value();
  if (!j.is_object()) return Error{file + ": a material is a JSON object"};
  // Starts from the defaults of Material, so a key absent from the file keeps its default.
  auto m = std::make_shared<Material>();
  m->name = name;
  LoadContext ctx;
  ctx.file = file;
  for (auto& [key, value] : j.items()) {
    Status s;
    if (key == "color") {
      s = FieldCodec<Color>::load(value, m->color, ctx);
    } else if (key == "emission") {
      s = FieldCodec<Color>::load(value, m->emission, ctx);
    } else if (key == "emissionIntensity") {
      s = FieldCodec<float>::load(value, m->emissionIntensity, ctx);
      // The range is checked only once the number has loaded, so a type error keeps its own
      // message.
      if (s && m->emissionIntensity < 0) s = Status::fail("must not be negative");
    } else if (key == "shading") {
      auto sh = parseShading(value);
      // parseShading() already names the key in its message, so this returns directly instead of
      // going through the prefix added below.
      if (!sh) return Error{file + ": " + sh.error()};
      m->shading = sh.value();
    } else {
      // An unknown key is an error, so a misspelling such as "colour" is reported instead of
      // silently leaving the default.
      return Error{file + ": unknown key \"" + key + "\""};
    }
    if (!s) return Error{file + ": \"" + key + "\": " + s.error()};
  }
  return std::make_shared<const MaterialPtr>(std::move(m));
}

}  // namespace

const char* shadingName(Shading s) {
  switch (s) {
    case Shading::Lit:
      return "lit";
    case Shading::Unlit:
      return "unlit";
    case Shading::Glow:
      return "glow";
  }
  return "lit";
}

Result<MaterialPtr> loadMaterial(Assets& assets, const std::string& name) {
  // The name becomes part of a file path below, so it must pass this check first.
  if (!Assets::safeName(name)) return Error{"bad material name \"" + name + "\""};
  // The cache holds a fixed handle to the one shared, changeable material of this name.
  auto r = assets.get<MaterialPtr>("material", name, [&](const std::string&) {
    return readMaterial(assets.pathOf("materials/" + name + ".json"), name);
  });
  if (!r) return Error{r.error()};
  // Copies the handle, not the Material: callers given the same cached handle share one object.
  return *r.value();
}

json FieldCodec<MaterialPtr>::save(const MaterialPtr& m) {
  return m ? json(m->name) : json(nullptr);
}

Status FieldCodec<MaterialPtr>::load(const json& j, MaterialPtr& m, const LoadContext& ctx) {
  if (j.is_null()) {
    m = nullptr;
    return {};
  }
  if (!j.is_string()) return Status::fail("expected a material name or null");
  // Comes after the null case, so a null material loads even without an engine.
  if (!ctx.engine) return Status::fail("no engine to load materials from");
  auto r = loadMaterial(ctx.engine->assets(), j.get<std::string>());
  if (!r) return Status::fail(r.error());
  m = r.value();
  return {};
}

}  // namespace bf

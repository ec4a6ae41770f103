// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/TemplateRef.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"

namespace bf {

json FieldCodec<TemplateRef>::save(const TemplateRef& t) {
  if (!t) return nullptr;
  return t.name;
}

Status FieldCodec<TemplateRef>::load(const json& j, TemplateRef& t, const LoadContext& ctx) {
  if (j.is_null()) {
    t = {};
    return {};
  }
  if (!j.is_string()) return Status::fail("expected a template name or null");
  std::string name = j.get<std::string>();
  // The name is checked before a path is built from it.
  if (!Assets::safeName(name)) return Status::fail("bad template name \"" + name + "\"");
  // The file is looked for only when the context has an engine.
  if (ctx.engine && !std::filesystem::is_regular_file(ctx.engine->loader().templatePath(name)))
    return Status::fail("no template \"" + name + "\"");
  t.name = std::move(name);
  return {};
}

}  // namespace bf

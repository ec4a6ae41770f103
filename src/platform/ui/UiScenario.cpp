// SPDX-License-Identifier: GPL-3.0-or-later
// Scenario steps for widgets: a pointer held, moved and let go at a point or on a widget, and the selected
// control.
//   {"pointer_down": PATH or [x, y]}   the primary button goes down there in the next frame and stays held
//   {"pointer_move": PATH or [x, y]}   the pointer moves there in the next frame (a drag while held)
//   {"pointer_up": true, PATH or [x, y]} the button is let go in the next frame (where the pointer is, or
//   there)
//   {"selected": true}                 prints the path of the selected control, or null
// A PATH stands for the centre of that object's rectangle; points are reference pixels (1080 x 1920, y down).
#include "platform/app/Scenario.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace bf {

namespace {

Vec2 pointArg(Engine& engine, const json& v) {
  if (v.is_string()) {
    std::string path = v.get<std::string>();
    Object* o = engine.resolvePath(path);
    if (!o) throw ScenarioError("no object at path \"" + path + "\"");
    return screenRectOf(*o).center();
  }
  Vec2 p;
  LoadContext ctx;
  if (Status s = FieldCodec<Vec2>::load(v, p, ctx); !s)
    throw ScenarioError("expected a path or a point [x, y]: " + s.error());
  return p;
}

json pointer(Engine& engine, const json& where, std::optional<bool> held) {
  std::optional<Vec2> at;
  if (!where.is_boolean()) at = pointArg(engine, where);
  engine.system<UiSystem>().queuePointer(at, held);
  if (!at) return json::object();
  return {{"at", FieldCodec<Vec2>::save(*at)}};
}

json selectedStep(Engine& engine, const json&) {
  Selectable* s = engine.system<UiSystem>().selected();
  return {{"value", s ? json(s->object().path()) : json(nullptr)}};
}

}  // namespace

BF_SCENARIO_STEP("pointer_down", [](Engine& e, const json& s) { return pointer(e, s["pointer_down"], true); })
BF_SCENARIO_STEP("pointer_move",
                 [](Engine& e, const json& s) { return pointer(e, s["pointer_move"], std::nullopt); })
BF_SCENARIO_STEP("pointer_up", [](Engine& e, const json& s) { return pointer(e, s["pointer_up"], false); })
BF_SCENARIO_STEP("selected", selectedStep)

}  // namespace bf

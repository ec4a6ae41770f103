#include "platform/core/Event.h"

#include "platform/core/Engine.h"

namespace bf {

std::string callOperation(Object& target, std::string_view typeName, std::string_view opName, const json& arg) {
  for (auto& c : target.components()) {
    const TypeInfo& t = c->typeInfo();
    if (t.name != typeName) continue;
    const OpInfo* op = t.op(opName);
    if (!op) return "no operation " + std::string(typeName) + "." + std::string(opName);
    Engine& e = target.engine();
    e.guarded(*c, op->name.c_str(), [&] { op->call(*c, arg); });
    return {};
  }
  return "no " + std::string(typeName) + " on \"" + target.path() + "\"";
}

void EventList::invoke(Engine& engine, const json& value) const {
  for (const auto& call : calls) {
    Object* target = call.target.get();
    if (!target) {
      engine.log().warning("[core] event call " + call.type + "." + call.op + " has no target");
      continue;
    }
    std::string err = callOperation(*target, call.type, call.op, call.arg.is_null() ? value : call.arg);
    if (!err.empty()) engine.log().warning("[core] event call on \"" + target->path() + "\": " + err);
  }
}

json FieldCodec<EventList>::save(const EventList& e) {
  json a = json::array();
  for (const auto& c : e.calls) {
    json o = {{"target", c.target ? json(pathOf(c.target.get())) : json(nullptr)}, {"call", c.type + "." + c.op}};
    if (!c.arg.is_null()) o["arg"] = c.arg;
    a.push_back(o);
  }
  return a;
}

Status FieldCodec<EventList>::load(const json& j, EventList& e, const LoadContext& ctx) {
  if (!j.is_array()) return Status::fail("expected a list of calls");
  EventList out;
  for (size_t i = 0; i < j.size(); ++i) {
    const json& c = j[i];
    std::string where = "call " + std::to_string(i) + ": ";
    if (!c.is_object() || !c.contains("call") || !c["call"].is_string())
      return Status::fail(where + "expected {\"target\": PATH, \"call\": \"Type.Operation\"}");
    std::string call = c["call"].get<std::string>();
    size_t dot = call.find('.');
    if (dot == std::string::npos) return Status::fail(where + "\"" + call + "\" is not Type.Operation");
    EventCall ec;
    ec.type = call.substr(0, dot);
    ec.op = call.substr(dot + 1);
    const TypeInfo* t = Registry::global().find(ec.type);
    if (!t) return Status::fail(where + "unknown component type " + ec.type);
    const OpInfo* op = t->op(ec.op);
    if (!op) return Status::fail(where + "unknown operation " + call);
    std::string targetPath = c.value("target", std::string("."));
    Object* target = ctx.resolve(targetPath);
    if (!target) return Status::fail(where + "no object at path \"" + targetPath + "\"");
    ec.target = target;
    ec.arg = c.contains("arg") ? c["arg"] : json(nullptr);
    out.calls.push_back(std::move(ec));
  }
  e = std::move(out);
  return {};
}

}  // namespace bf

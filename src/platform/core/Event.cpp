// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Event.h"

#include "platform/core/Engine.h"

namespace bf {

std::string callOperation(Object& target, std::string_view typeName, std::string_view opName,
                          const json& args) {
  std::string call = std::string(typeName) + "." + std::string(opName);
  for (auto& c : target.components()) {
    const TypeInfo& t = c->typeInfo();
    if (!t.answersTo(typeName)) continue;
    const OpInfo* op = t.op(typeName, opName);
    if (!op) return "no operation " + call;
    json list = args.is_array() ? args : args.is_null() ? json::array() : json::array({args});
    if (Status s = checkArgs(*op, list); !s) return call + ": " + s.error();
    Engine& e = target.engine();
    e.guarded(*c, op->name.c_str(), [&] { op->call(*c, list); });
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
    std::string err =
        callOperation(*target, call.type, call.op, call.takesValue ? json::array({value}) : call.args);
    if (!err.empty()) engine.log().warning("[core] event call on \"" + target->path() + "\": " + err);
  }
}

Result<json> callArgs(const json& call) {
  if (call.contains("arg") && call.contains("args")) return Error{"give \"arg\" or \"args\", not both"};
  if (call.contains("arg")) return json::array({call["arg"]});
  if (!call.contains("args")) return json::array();
  if (!call["args"].is_array()) return Error{"\"args\" must be a list"};
  return call["args"];
}

json FieldCodec<EventList>::save(const EventList& e) {
  json a = json::array();
  for (const auto& c : e.calls) {
    json o = {{"target", c.target ? json(pathOf(c.target.get())) : json(nullptr)},
              {"call", c.type + "." + c.op}};
    if (c.args.size() == 1) o["arg"] = c.args[0];
    if (c.args.size() > 1) o["args"] = c.args;
    a.push_back(o);
  }
  return a;
}

Status FieldCodec<EventList>::load(const json& j, EventList& e, const LoadContext& ctx) {
  if (!j.is_array()) return Status::fail("expected a list of calls");
  EventList out;
  out.passes = e.passes;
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
    if (!Registry::global().knowsType(ec.type))
      return Status::fail(where + "unknown component type " + ec.type);
    const OpInfo* op = Registry::global().findOp(ec.type, ec.op);
    if (!op) return Status::fail(where + "unknown operation " + call);
    where = "call " + std::to_string(i) + " (" + call + "): ";
    auto args = callArgs(c);
    if (!args) return Status::fail(where + args.error());
    ec.args = std::move(args.value());
    ec.takesValue =
        ec.args.empty() && op->args.size() == 1 && e.passes &&
        (*e.passes == op->args[0] || (*e.passes == ArgKind::Int && op->args[0] == ArgKind::Float));
    if (!ec.takesValue)
      if (Status s = checkArgs(*op, ec.args); !s) return Status::fail(where + s.error());
    std::string targetPath = c.value("target", std::string("."));
    Object* target = ctx.resolve(targetPath);
    if (!target) return Status::fail(where + "no object at path \"" + targetPath + "\"");
    ec.target = target;
    out.calls.push_back(std::move(ec));
  }
  e = std::move(out);
  return {};
}

}  // namespace bf

#pragma once
// Bindings set in the scene: a widget's press, a slider's change, an animation event. Each call names a target
// object and a registered operation ("MobileControls.SetHorizontalIndex"), with an optional argument:
//   [{"target": "Controls", "call": "MobileControls.SetHorizontalIndex", "arg": 0}]
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace bf {

struct EventCall {
  Ref<Object> target;
  std::string type;  // component type name
  std::string op;    // operation name
  json arg;          // null when the call has no argument
};

struct EventList {
  std::vector<EventCall> calls;
  // Runs every call in order; a missing target or operation is logged as a warning and skipped. `value` is
  // given to calls that list no argument of their own (a slider passes its new value this way).
  void invoke(Engine& engine, const json& value = nullptr) const;
  bool empty() const { return calls.empty(); }
};

// Calls a registered operation on the first component of `typeName` on `target`. Returns an error message, or
// an empty string on success.
std::string callOperation(Object& target, std::string_view typeName, std::string_view op, const json& arg);

template <>
struct FieldCodec<EventList> {
  static json save(const EventList& e);
  static Status load(const json& j, EventList& e, const LoadContext& ctx);
};

}  // namespace bf

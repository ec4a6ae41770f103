// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bindings set in the scene: a widget's press, a slider's change, an animation event. Each call names a
// target object and a registered operation ("MobileControls.SetHorizontalIndex"), with its argument ("arg")
// or its two
// ("args"), each of the kind the operation declares:
//   [{"target": "Controls", "call": "MobileControls.SetHorizontalIndex", "arg": 0},
//    {"target": "Player", "call": "AnimManager.SetOn", "args": [0, true]}]
// A call that lists none to an operation of one argument gets the value the event passes (a slider's new
// value), when the event passes one of that kind. Anything else is refused when the scene loads.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace bf {

struct EventCall {
  Ref<Object> target;
  std::string type;  // component type name
  std::string op;    // operation name
  json args = json::array();
  bool takesValue = false;  // given the event's value instead of args
};

struct EventList {
  EventList() = default;
  // An event that passes a value of kind `passes` to calls listing no argument.
  explicit EventList(ArgKind passes) : passes(passes) {}
  std::vector<EventCall> calls;
  std::optional<ArgKind> passes;
  // Runs every call in order; a missing target or operation is logged as a warning and skipped. `value` is
  // given to calls that list no argument of their own (a slider passes its new value this way).
  void invoke(Engine& engine, const json& value = nullptr) const;
  bool empty() const { return calls.empty(); }
};

// Calls a registered operation on the first component of `typeName` (or owning a part of that type) on
// `target`, with its arguments checked against the operation: `args` is a list of them, or the one argument
// itself, or null for none. Returns an error message, or an empty string on success.
std::string callOperation(Object& target, std::string_view typeName, std::string_view op, const json& args);

// The arguments a call lists in `call` as a JSON list: [] for none, [V] for "arg": V, the list "args" holds.
Result<json> callArgs(const json& call);

template <>
struct FieldCodec<EventList> {
  static json save(const EventList& e);
  static Status load(const json& j, EventList& e, const LoadContext& ctx);
};

}  // namespace bf

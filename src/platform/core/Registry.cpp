// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace bf {

Registry& Registry::global() {
  // Built on first use, so it is ready even for code that runs while other static objects are
  // being set up.
  static Registry r;
  return r;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view type, std::string_view n) const {
  // A match on the type's own name is final: the parts are not searched, even when the operation
  // is not found.
  if (type == name) return op(n);
  for (auto& p : parts)
    if (p.type == type)
      for (auto& o : p.ops)
        if (o.name == n) return &o;
  return nullptr;
}

bool TypeInfo::answersTo(std::string_view type) const {
  if (type == name) return true;
  for (auto& p : parts)
    if (p.type == type) return true;
  return false;
}

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::Int:
      return "a whole number";
    case ArgKind::Float:
      return "a number";
    case ArgKind::Bool:
      return "true or false";
    case ArgKind::String:
      return "a string";
  }
  return "?";
}

Status checkArgs(const OpInfo& op, const json& args) {
  size_t given = args.is_array() ? args.size() : 0;
  if (given != op.args.size())
    return Status::fail("takes " + std::to_string(op.args.size()) + " argument" +
                        (op.args.size() == 1 ? "" : "s") + ", given " + std::to_string(given));
  for (size_t i = 0; i < given; ++i) {
    const json& a = args[i];
    bool fits = false;
    switch (op.args[i]) {
      case ArgKind::Int:
        fits = a.is_number_integer();
        break;
      case ArgKind::Float:
        fits = a.is_number();
        break;
      case ArgKind::Bool:
        fits = a.is_boolean();
        break;
      case ArgKind::String:
        fits = a.is_string();
        break;
    }
    if (!fits)
      return Status::fail("argument " + std::to_string(i + 1) + " must be " + argKindName(op.args[i]) +
                          ", not " + a.dump());
  }
  return {};
}

const OpInfo* Registry::findOp(std::string_view type, std::string_view op) const {
  for (auto& [n, t] : byName_)
    if (const OpInfo* o = t->op(type, op)) return o;
  return nullptr;
}

bool Registry::knowsType(std::string_view type) const {
  for (auto& [n, t] : byName_)
    if (t->answersTo(type)) return true;
  return false;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo& Registry::unregistered(std::type_index type) {
  // The entry is made once and held by pointer, so its address stays good as more are added;
  // Object::attach() keeps that address.
  auto& slot = unregistered_[type];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name when demangling fails. The demangled text is allocated with
    // malloc, hence the free() below.
    slot->name = (status == 0 && d) ? d : type.name();
    std::free(d);
    slot->type = type;
  }
  return *slot;
}

std::vector<const TypeInfo*> Registry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : byName_) out.push_back(t.get());
  return out;
}

std::string typeNameOf(const std::type_info& type) {
  if (auto* t = Registry::global().find(std::type_index(type))) return t->name;
  return Registry::global().unregistered(std::type_index(type)).name;
}

}  // namespace bf

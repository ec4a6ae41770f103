#include "platform/core/Registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace bf {

Registry& Registry::global() {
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

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo& Registry::unregistered(std::type_index type) {
  auto& slot = unregistered_[type];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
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

#pragma once
// The component registry: each component type registers once, beside its class, with a factory, its scene fields
// and its bindable operations. The scene loader, the scenario driver, the debug inspector and the tests all use it.
//
//   void Checkpoint::describe(Describe<Checkpoint>& d) {
//     d.field("checkpointIndex", &Checkpoint::checkpointIndex).field("speedPlus", &Checkpoint::speedPlus);
//     d.op("Reset", &Checkpoint::Reset);
//   }
//   BF_COMPONENT(Checkpoint)   // in Checkpoint.cpp
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"

namespace bf {

class Component;
using json = nlohmann::json;

struct FieldInfo {
  std::string name;
  std::function<json(const Component&)> get;
  std::function<Status(Component&, const json&, const LoadContext&)> set;
};

enum class ArgKind { None, Int, Float, Bool, String };

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const json&)> call;
};

// The step callbacks T overrides: &T::onFrame names Component's own member unless T or a base between overrides it.
template <class T>
constexpr unsigned char stepCallbacksOf() {
  using Inherited = void (Component::*)();
  return (std::is_same_v<decltype(&T::onFrame), Inherited> ? 0 : kFrameCallback) |
         (std::is_same_v<decltype(&T::onPhysicsStep), Inherited> ? 0 : kPhysicsStepCallback);
}

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  unsigned char callbacks = kEveryStepCallback;  // StepCallbacks; every one for a type made in code unregistered
  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
};

template <class T>
class Describe {
public:
  explicit Describe(TypeInfo& info) : info_(info) {}

  template <class M>
  Describe& field(std::string name, M T::*member) {
    info_.fields.push_back(FieldInfo{
        std::move(name),
        [member](const Component& c) { return FieldCodec<M>::save(static_cast<const T&>(c).*member); },
        [member](Component& c, const json& j, const LoadContext& ctx) {
          return FieldCodec<M>::load(j, static_cast<T&>(c).*member, ctx);
        }});
    return *this;
  }
  // A field read and written through functions (state kept outside the component, such as a body's velocity).
  template <class V>
  Describe& property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
    using D = std::decay_t<V>;
    info_.fields.push_back(FieldInfo{
        std::move(name), [getter](const Component& c) { return FieldCodec<D>::save((static_cast<const T&>(c).*getter)()); },
        [setter](Component& c, const json& j, const LoadContext& ctx) -> Status {
          D v{};
          Status s = FieldCodec<D>::load(j, v, ctx);
          if (s) (static_cast<T&>(c).*setter)(v);
          return s;
        }});
    return *this;
  }
  template <class V>
  Describe& property(std::string name, V (T::*getter)() const, void (T::*setter)(const V&)) {
    info_.fields.push_back(FieldInfo{
        std::move(name), [getter](const Component& c) { return FieldCodec<V>::save((static_cast<const T&>(c).*getter)()); },
        [setter](Component& c, const json& j, const LoadContext& ctx) -> Status {
          V v{};
          Status s = FieldCodec<V>::load(j, v, ctx);
          if (s) (static_cast<T&>(c).*setter)(v);
          return s;
        }});
    return *this;
  }

  Describe& op(std::string name, void (T::*fn)()) {
    info_.ops.push_back({std::move(name), ArgKind::None, [fn](Component& c, const json&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  Describe& op(std::string name, void (T::*fn)(int)) {
    info_.ops.push_back(
        {std::move(name), ArgKind::Int, [fn](Component& c, const json& a) { (static_cast<T&>(c).*fn)(argInt(a)); }});
    return *this;
  }
  Describe& op(std::string name, void (T::*fn)(float)) {
    info_.ops.push_back(
        {std::move(name), ArgKind::Float, [fn](Component& c, const json& a) { (static_cast<T&>(c).*fn)(argFloat(a)); }});
    return *this;
  }
  Describe& op(std::string name, void (T::*fn)(bool)) {
    info_.ops.push_back(
        {std::move(name), ArgKind::Bool, [fn](Component& c, const json& a) { (static_cast<T&>(c).*fn)(argBool(a)); }});
    return *this;
  }
  Describe& op(std::string name, void (T::*fn)(const std::string&)) {
    info_.ops.push_back({std::move(name), ArgKind::String,
                         [fn](Component& c, const json& a) { (static_cast<T&>(c).*fn)(argString(a)); }});
    return *this;
  }
  Describe& op(std::string name, void (T::*fn)(std::string)) {
    info_.ops.push_back({std::move(name), ArgKind::String,
                         [fn](Component& c, const json& a) { (static_cast<T&>(c).*fn)(argString(a)); }});
    return *this;
  }
  // Takes over the fields and operations of a registered base class.
  template <class B>
  Describe& base();

private:
  static int argInt(const json& a) { return a.is_number() ? a.get<int>() : 0; }
  static float argFloat(const json& a) { return a.is_number() ? a.get<float>() : 0.0f; }
  static bool argBool(const json& a) { return a.is_boolean() ? a.get<bool>() : false; }
  static std::string argString(const json& a) { return a.is_string() ? a.get<std::string>() : std::string(); }
  TypeInfo& info_;
};

class Registry {
public:
  static Registry& global();

  template <class T>
  bool add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->make = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info->callbacks = stepCallbacksOf<T>();
    Describe<T> d(*info);
    T::describe(d);
    byType_[info->type] = info.get();
    byName_[info->name] = std::move(info);
    return true;
  }
  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  template <class T>
  const TypeInfo* find() const {
    return find(std::type_index(typeid(T)));
  }
  // A stand-in for types made in code and never registered (the engine's own helpers in tests).
  const TypeInfo& unregistered(std::type_index type);
  std::vector<const TypeInfo*> all() const;

private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, const TypeInfo*> byType_;
  std::map<std::type_index, std::unique_ptr<TypeInfo>> unregistered_;
};

template <class T>
template <class B>
Describe<T>& Describe<T>::base() {
  static_assert(std::is_base_of_v<B, T>);
  TypeInfo inherited;
  Describe<B> db(inherited);
  B::describe(db);
  for (auto& f : inherited.fields) info_.fields.push_back(f);
  for (auto& o : inherited.ops) info_.ops.push_back(o);
  return *this;
}

}  // namespace bf

#define BF_COMPONENT(Type) \
  static const bool bf_registered_##Type [[maybe_unused]] = ::bf::Registry::global().add<Type>(#Type);

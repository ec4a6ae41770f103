// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The component registry: each component type registers once, beside its class, with a factory, its scene
// fields and its bindable operations. The scene loader, the scenario driver, the debug inspector and the
// tests all use it.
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
#include <utility>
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
  bool inScenes =
      true;  // false: read and written while running (driver, inspector), never set by a scene file
};

// The kind of one argument of a bindable operation. A whole number is also a Float; nothing else converts.
enum class ArgKind { Int, Float, Bool, String };
const char* argKindName(ArgKind k);

struct OpInfo {
  std::string name;
  std::vector<ArgKind> args;  // at most two
  // Takes the arguments as a JSON list already checked by checkArgs().
  std::function<void(Component&, const json& args)> call;
};

// Whether `args` (a JSON list) fits the operation's declared arguments: their number, and each one's kind.
Status checkArgs(const OpInfo& op, const json& args);

// Operations of a plain object that a component owns, bound under that object's own type name
// ("PointsSystem.Add" on the object carrying the Player that owns the points counter).
struct PartInfo {
  std::string type;
  std::vector<OpInfo> ops;
};

// The step callbacks T overrides: &T::onFrame names Component's own member unless T or a base between
// overrides it.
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
  std::vector<PartInfo> parts;
  unsigned char callbacks =
      kEveryStepCallback;  // StepCallbacks; every one for a type made in code unregistered
  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
  // The operation `op` bound as "type.op" on a component of this type: its own, or one of its parts'.
  const OpInfo* op(std::string_view type, std::string_view op) const;
  // Whether "type.…" names this type or one of its parts.
  bool answersTo(std::string_view type) const;
};

template <class A>
struct OpArg;
template <>
struct OpArg<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int read(const json& a) { return a.get<int>(); }
};
template <>
struct OpArg<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float read(const json& a) { return a.get<float>(); }
};
template <>
struct OpArg<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool read(const json& a) { return a.get<bool>(); }
};
template <>
struct OpArg<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  static std::string read(const json& a) { return a.get<std::string>(); }
};

// An operation calling `fn` on the object that `self` finds for a component (nothing when it finds none).
template <class P, class Self, class... A>
OpInfo makeOp(std::string name, Self self, void (P::*fn)(A...)) {
  static_assert(sizeof...(A) <= 2, "a bindable operation takes at most two arguments");
  return OpInfo{
      std::move(name), {OpArg<std::decay_t<A>>::kind...}, [self, fn](Component& c, const json& args) {
        P* p = self(c);
        if (!p) return;
        [&]<size_t... I>(std::index_sequence<I...>) {
          (p->*fn)(OpArg<std::decay_t<A>>::read(args[I])...);
        }
        (std::index_sequence_for<A...>{});
      }};
}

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
  // A field of a plain base of T (a record the component derives from), registered as T's own.
  template <class M, class B>
  requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) Describe& field(std::string name, M B::*member) {
    return field(std::move(name), static_cast<M T::*>(member));
  }
  // A field read and written through functions (state kept outside the component, such as a body's velocity).
  template <class V>
  Describe& property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
    using D = std::decay_t<V>;
    info_.fields.push_back(FieldInfo{
        std::move(name),
        [getter](const Component& c) { return FieldCodec<D>::save((static_cast<const T&>(c).*getter)()); },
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
        std::move(name),
        [getter](const Component& c) { return FieldCodec<V>::save((static_cast<const T&>(c).*getter)()); },
        [setter](Component& c, const json& j, const LoadContext& ctx) -> Status {
          V v{};
          Status s = FieldCodec<V>::load(j, v, ctx);
          if (s) (static_cast<T&>(c).*setter)(v);
          return s;
        }});
    return *this;
  }

  // The field registered last is state while running, not a scene value (a scene file that sets it is
  // refused).
  Describe& notInScenes() {
    info_.fields.back().inScenes = false;
    return *this;
  }

  // A bindable operation of no, one or two arguments of type int, float, bool or string.
  template <class... A>
  Describe& op(std::string name, void (T::*fn)(A...)) {
    info_.ops.push_back(makeOp(
        std::move(name), [](Component& c) { return &static_cast<T&>(c); }, fn));
    return *this;
  }

  // The bindable operations of a plain object the component owns, found through `get` (null: not there now).
  template <class P>
  class Part {
   public:
    Part(PartInfo& info, P* (*get)(T&)) : info_(info), get_(get) {}
    template <class... A>
    Part& op(std::string name, void (P::*fn)(A...)) {
      auto get = get_;
      info_.ops.push_back(makeOp(
          std::move(name), [get](Component& c) { return get(static_cast<T&>(c)); }, fn));
      return *this;
    }

   private:
    PartInfo& info_;
    P* (*get_)(T&);
  };
  template <class P>
  Part<P> part(std::string type, P* (*get)(T&)) {
    info_.parts.push_back(PartInfo{std::move(type), {}});
    return Part<P>(info_.parts.back(), get);
  }

  // Takes over the fields and operations of a registered base class.
  template <class B>
  Describe& base();

 private:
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
  // The operation bound as "type.op" by any registered type (as a component or a part); null when none is.
  const OpInfo* findOp(std::string_view type, std::string_view op) const;
  // Whether any registered type answers to "type.…".
  bool knowsType(std::string_view type) const;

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
  for (auto& p : inherited.parts) info_.parts.push_back(p);
  return *this;
}

}  // namespace bf

#define BF_COMPONENT(Type) \
  static const bool bf_registered_##Type [[maybe_unused]] = ::bf::Registry::global().add<Type>(#Type);

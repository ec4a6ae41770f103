// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How scene values are read from and written to JSON. FieldCodec<T> has
//   static json save(const T&);  static Status load(const json&, T&, const LoadContext&);
// Engine modules add codecs for their own asset kinds (materials, clips, controllers) beside those types.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Result.h"

namespace bf {

using json = nlohmann::json;
class Engine;
class Object;
class Component;
struct Scene;

// Where a value is being read: the file for messages, and how paths to other objects resolve. "" or "." is
// the object being read, "./A/B" a path below it, ".." its parent and "../A" a path below that (so a part of
// a template can name the template's root wherever it is copied); in a template a plain path starts below the
// template's own root;
// otherwise a path starts at a root object of the file being loaded, then of any loaded scene; "#Tag" and
// "@Type" forms resolve as the scenario driver's do.
struct LoadContext {
  Engine* engine = nullptr;
  std::string file;
  Object* self = nullptr;
  Object* templateRoot = nullptr;
  const std::vector<Object*>* roots = nullptr;
  Object* resolve(std::string_view path) const;
};

// The registered name of a component type, or its compiler name when it has none.
std::string typeNameOf(const std::type_info& type);

template <class T, class Enable = void>
struct FieldCodec;

// A JSON number into T only when T holds it: a whole number within T's range for an integer, a finite value
// within T's range for a float (1e308 into a float would be infinity). Nothing is written on failure.
template <class T>
Status loadNumber(const json& j, T& v) {
  if (!j.is_number()) return Status::fail("expected a number");
  if constexpr (std::is_integral_v<T>) {
    if (!j.is_number_integer()) return Status::fail("expected a whole number");
    using L = std::numeric_limits<T>;
    bool fits;
    if (j.is_number_unsigned()) {
      fits = j.get<uint64_t>() <= uint64_t(L::max());
    } else {
      int64_t i = j.get<int64_t>();
      if constexpr (std::is_signed_v<T>)
        fits = i >= int64_t(L::min()) && i <= int64_t(L::max());
      else
        fits = i >= 0 && uint64_t(i) <= uint64_t(L::max());
    }
    if (!fits)
      return Status::fail("expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) +
                          " to " + std::to_string(std::numeric_limits<T>::max()) + ", got " + j.dump());
  } else {
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<T>::max()))
      return Status::fail("the number " + j.dump() + " is out of range");
  }
  v = j.get<T>();
  return {};
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static json save(const T& v) { return v; }
  static Status load(const json& j, T& v, const LoadContext&) { return loadNumber(j, v); }
};

template <>
struct FieldCodec<bool> {
  static json save(bool v) { return v; }
  static Status load(const json& j, bool& v, const LoadContext&) {
    if (!j.is_boolean()) return Status::fail("expected true or false");
    v = j.get<bool>();
    return {};
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static json save(E v) { return int(v); }
  static Status load(const json& j, E& v, const LoadContext&) {
    int i = 0;
    if (Status s = loadNumber(j, i); !s) return s;
    v = E(i);
    return {};
  }
};

template <>
struct FieldCodec<std::string> {
  static json save(const std::string& v) { return v; }
  static Status load(const json& j, std::string& v, const LoadContext&) {
    if (!j.is_string()) return Status::fail("expected a string");
    v = j.get<std::string>();
    return {};
  }
};

// Texts of 16-bit units; written in files as UTF-8.
template <>
struct FieldCodec<std::u16string> {
  static json save(const std::u16string& v) { return toUtf8(v); }
  static Status load(const json& j, std::u16string& v, const LoadContext&) {
    if (!j.is_string()) return Status::fail("expected a string");
    v = toU16(j.get<std::string>());
    return {};
  }
};

Status loadFloats(const json& j, float* out, size_t n, bool allowShort);

template <>
struct FieldCodec<Vec3> {
  static json save(const Vec3& v) { return json::array({v.x, v.y, v.z}); }
  static Status load(const json& j, Vec3& v, const LoadContext&) { return loadFloats(j, &v.x, 3, false); }
};
template <>
struct FieldCodec<Vec2> {
  static json save(const Vec2& v) { return json::array({v.x, v.y}); }
  static Status load(const json& j, Vec2& v, const LoadContext&) { return loadFloats(j, &v.x, 2, false); }
};
// Colours as [r, g, b] or [r, g, b, a] on the 0-to-1 scale, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static json save(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }
  static Status load(const json& j, Color& c, const LoadContext&);
};
// Rotations as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static json save(const Quat& q) { return FieldCodec<Vec3>::save(eulerDegrees(q)); }
  static Status load(const json& j, Quat& q, const LoadContext& ctx) {
    Vec3 e;
    Status s = FieldCodec<Vec3>::load(j, e, ctx);
    if (s) q = quatFromEulerDegrees(e);
    return s;
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static json save(const std::vector<T>& v) {
    json a = json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::save(e));
    return a;
  }
  static Status load(const json& j, std::vector<T>& v, const LoadContext& ctx) {
    if (!j.is_array()) return Status::fail("expected a list");
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      Status s = FieldCodec<T>::load(j[i], out[i], ctx);
      if (!s) return Status::fail("item " + std::to_string(i) + ": " + s.error());
    }
    v = std::move(out);
    return {};
  }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
  static json save(const std::array<T, N>& v) {
    json a = json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::save(e));
    return a;
  }
  static Status load(const json& j, std::array<T, N>& v, const LoadContext& ctx) {
    if (!j.is_array() || j.size() != N) return Status::fail("expected a list of " + std::to_string(N));
    for (size_t i = 0; i < N; ++i) {
      Status s = FieldCodec<T>::load(j[i], v[i], ctx);
      if (!s) return Status::fail("item " + std::to_string(i) + ": " + s.error());
    }
    return {};
  }
};

std::string pathOf(const Object* o);
std::string pathOf(const Component* c);

// References: the scene path of the object (for a component type, the first component of that type on it).
template <class T>
struct FieldCodec<Ref<T>> {
  static json save(const Ref<T>& r) {
    if (!r) return nullptr;
    return pathOf(r.get());
  }
  static Status load(const json& j, Ref<T>& r, const LoadContext& ctx) {
    if (j.is_null()) {
      r = nullptr;
      return {};
    }
    if (!j.is_string()) return Status::fail("expected a path or null");
    auto path = j.get<std::string>();
    if constexpr (std::is_same_v<T, Object>) {
      Object* o = ctx.resolve(path);
      if (!o) return Status::fail("no object at path \"" + path + "\"");
      r = o;
    } else {
      Object* o = ctx.resolve(path);
      if (!o) return Status::fail("no object at path \"" + path + "\"");
      T* t = o->getComponent<T>();
      if (!t) return Status::fail("no " + typeNameOf(typeid(T)) + " on \"" + path + "\"");
      r = t;
    }
    return {};
  }
};

}  // namespace bf

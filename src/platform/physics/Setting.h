// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A collider's or body's setting: read and written like the plain value it holds, but a write that changes it
// tells its owner, so that the physics world looks at that one component again at its next step and passes
// over every component whose settings and object stayed as they were. Registered under its own name like any
// field.
#include "platform/core/FieldCodec.h"

namespace bf {

template <class T, class Owner>
class Setting {
 public:
  Setting(Owner* owner, T value) : owner_(owner), value_(value) {}
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting& other) { return *this = other.value_; }
  Setting& operator=(const T& value) {
    if (!(value == value_)) {
      value_ = value;
      owner_->settingChanged();
    }
    return *this;
  }
  template <class U>
  Setting& operator+=(const U& d) {
    return *this = T(value_ + d);
  }
  template <class U>
  Setting& operator-=(const U& d) {
    return *this = T(value_ - d);
  }
  operator const T&() const { return value_; }
  const T& get() const { return value_; }

 private:
  Owner* owner_;
  T value_;
};

template <class T, class Owner>
struct FieldCodec<Setting<T, Owner>> {
  static json save(const Setting<T, Owner>& s) { return FieldCodec<T>::save(s.get()); }
  static Status load(const json& j, Setting<T, Owner>& s, const LoadContext& ctx) {
    T v = s.get();
    Status st = FieldCodec<T>::load(j, v, ctx);
    if (st) s = v;
    return st;
  }
};

}  // namespace bf

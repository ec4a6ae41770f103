// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Weak handles. A Ref<T> refers to an object or a component without owning it and reads as empty once its
// object has been removed. Using an empty handle through -> or * throws EmptyRefError, which the engine's
// dispatcher catches and logs with the component and callback; the frame goes on.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace bf {

class Object;
class Component;

class EmptyRefError : public std::runtime_error {
 public:
  explicit EmptyRefError(const std::string& what) : std::runtime_error(what) {}
};

using LifeToken = std::weak_ptr<const bool>;
LifeToken lifeOf(const Object& o);
LifeToken lifeOf(const Component& c);
[[noreturn]] void throwEmptyRef(const char* typeName);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p) {
    if (p) life_ = lifeOf(*p);
  }
  Ref(T& p) : Ref(&p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : p_(other.get()) {
    if (p_) life_ = lifeOf(*p_);
  }

  // The referent, or nullptr once it is gone.
  T* get() const { return (p_ && !life_.expired()) ? p_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  void reset() { *this = Ref(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* checked() const {
    T* q = get();
    if (!q) throwEmptyRef(typeid(T).name());
    return q;
  }
  T* p_ = nullptr;
  LifeToken life_;
};

}  // namespace bf

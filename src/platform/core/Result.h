// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Results of operations that can fail on outside data (scenes, saves, assets): a value or a message that says
// what went wrong and where.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace bf {

struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error e) : v_(std::move(e)) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  T* operator->() { return &value(); }
  const std::string& error() const { return std::get<1>(v_).message; }

 private:
  std::variant<T, Error> v_;
};

// A result with no value: ok, or a message.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error e) : err_(std::move(e.message)) {}
  static Status fail(std::string message) { return Status(Error{std::move(message)}); }
  bool ok() const { return !err_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return *err_; }

 private:
  std::optional<std::string> err_;
};

}  // namespace bf

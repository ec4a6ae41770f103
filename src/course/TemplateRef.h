// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name of a template under assets/templates/, as a scene value: a scene that names a template which does
// not exist fails to load with the file, the object and the field, instead of failing later when a copy is
// made.
#include <string>

#include "platform/core/FieldCodec.h"

namespace bf {

struct TemplateRef {
  std::string name;  // empty: none
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

template <>
struct FieldCodec<TemplateRef> {
  static json save(const TemplateRef& t);
  static Status load(const json& j, TemplateRef& t, const LoadContext& ctx);
};

}  // namespace bf

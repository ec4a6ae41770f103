// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scene-file codecs for the widget enums, written as names ("center", "circle") rather than numbers.
#include <array>
#include <string>

#include "platform/core/FieldCodec.h"

namespace bf {

// `names[i]` is the name of the enum value i.
template <class E, size_t N>
json saveEnumName(E v, const std::array<const char*, N>& names) {
  size_t i = size_t(v);
  return i < N ? json(names[i]) : json(int(i));
}

template <class E, size_t N>
Status loadEnumName(const json& j, E& v, const std::array<const char*, N>& names) {
  if (j.is_string())
    for (size_t i = 0; i < N; ++i)
      if (j.get<std::string>() == names[i]) {
        v = E(i);
        return {};
      }
  std::string all;
  for (const char* n : names) all += std::string(all.empty() ? "" : ", ") + "\"" + n + "\"";
  return Status::fail("expected one of " + all);
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/FieldCodec.h"

#include <cstdio>

#include "platform/core/Engine.h"

namespace bf {

Status loadFloats(const json& j, float* out, size_t n, bool allowShort) {
  if (!j.is_array() || j.size() > n || (!allowShort && j.size() != n))
    return Status::fail("expected a list of " + std::to_string(n) + " numbers");
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return Status::fail("expected a list of " + std::to_string(n) + " numbers");
    if (Status s = loadNumber(j[i], out[i]); !s)
      return Status::fail("item " + std::to_string(i) + ": " + s.error());
  }
  return {};
}

Status FieldCodec<Color>::load(const json& j, Color& c, const LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3) {
    } else if (s.size() == 9 && s[0] == '#' &&
               std::sscanf(s.c_str() + 1, "%02x%02x%02x%02x", &r, &g, &b, &a) == 4) {
    } else {
      return Status::fail("expected a colour \"#rrggbb\" or [r, g, b, a]");
    }
    c = Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return {};
  }
  float v[4] = {1, 1, 1, 1};
  if (!j.is_array() || j.size() < 3) return Status::fail("expected a colour \"#rrggbb\" or [r, g, b, a]");
  Status s = loadFloats(j, v, 4, true);
  if (!s) return s;
  c = Color{v[0], v[1], v[2], v[3]};
  return {};
}

// Null gives an empty path, which resolve reads as self, so the codecs write JSON null for an
// empty reference instead.
std::string pathOf(const Object* o) {
  return o ? o->path() : std::string();
}

std::string pathOf(const Component* c) {
  return c ? pathOf(&c->object()) : std::string();
}

Object* LoadContext::resolve(std::string_view path) const {
  if (path.empty() || path == ".") return self;
  if (path.rfind("./", 0) == 0) return self ? self->find(path.substr(2)) : nullptr;
  if (path == ".." || path.rfind("../", 0) == 0) {
    Object* up = self ? self->parent() : nullptr;
    return up && path.size() > 3 ? up->find(path.substr(3)) : up;
  }
  if (templateRoot)
    if (Object* o = templateRoot->find(path)) return o;
  if (roots && path[0] != '#' && path[0] != '@') {
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (Object* r : *roots)
      if (r->name() == root && !r->removed())
        return slash == std::string_view::npos ? r : r->find(path.substr(slash + 1));
  }
  return engine ? engine->resolvePath(path) : nullptr;
}

}  // namespace bf

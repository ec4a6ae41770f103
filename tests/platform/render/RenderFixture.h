// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An engine whose assets are tests/fixtures/render (materials under materials/Test/).
#include "EngineFixture.h"
#include "platform/render/RenderSystem.h"

namespace bf::test {

class RenderFixture : public EngineFixture {
 protected:
  RenderFixture() : EngineFixture("render") {}
  // Log lines of this level whose text contains `part`.
  int linesWith(const std::string& part, LogLevel level) const {
    int n = 0;
    for (const auto& l : engine->log().captured())
      if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  RenderSystem& render() { return engine->system<RenderSystem>(); }
  template <class T>
  T& comp(const std::string& path) {
    T* t = obj(path).getComponent<T>();
    if (!t) throw std::runtime_error("no component on " + path);
    return *t;
  }
};

}  // namespace bf::test

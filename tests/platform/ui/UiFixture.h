// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The widget tests' scene (tests/fixtures/ui/menu.json) and a pointer that acts as a backend would: one frame
// per call, with the pointer at a point in reference pixels, held or not.
#include "EngineFixture.h"
#include "UiProbe.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiSystem.h"

namespace bf {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
}
}  // namespace bf

namespace bf::test {

class UiFixture : public EngineFixture {
 protected:
  void SetUp() override { loadFixture("ui/menu.json"); }

  UiSystem& ui() { return engine->system<UiSystem>(); }
  std::vector<std::string> calls() { return obj("Probe").getComponent<UiProbe>()->take(); }
  template <class T>
  T& widget(const std::string& path) {
    T* t = obj(path).getComponent<T>();
    if (!t) throw std::runtime_error("no widget at " + path);
    return *t;
  }
  Vec2 centre(const std::string& path) { return screenRectOf(obj(path)).center(); }

  void pointer(Vec2 at, bool held) {
    Input& in = engine->input();
    in.beginFrame();
    in.setPointer(at);
    in.setPointerButton(held);
    engine->frame();
  }
  void tap(Vec2 at) {
    pointer(at, true);
    pointer(at, false);
  }
};

}  // namespace bf::test

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen components' tests: the engine on tests/fixtures/screens (a build list of "Title", "MainMenu" and
// "Play", one controller with every parameter the screens set, two short sounds), with helpers to read
// animator parameters and to call registered operations as a scene binding would.
#include "EngineFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/Event.h"

namespace bf::test {

class ScreensFixture : public EngineFixture {
 protected:
  ScreensFixture() : EngineFixture("screens") {}
  Animator& anim(const std::string& path) { return *obj(path).getComponent<Animator>(); }
  json param(const std::string& path, const std::string& name) {
    return anim(path).parameterValues().values[name];
  }
  // Calls Type.op on the object at `path`, failing the test if the call is not registered.
  void call(const std::string& path, const std::string& typeAndOp, const json& arg = nullptr) {
    auto dot = typeAndOp.find('.');
    std::string err = callOperation(obj(path), typeAndOp.substr(0, dot), typeAndOp.substr(dot + 1), arg);
    ASSERT_EQ(err, "") << typeAndOp;
  }
  std::string sceneName() { return engine->activeScene() ? engine->activeScene()->name : ""; }
};

// An object at the top of a fixture scene carrying the test controller.
inline std::string animated(const std::string& name, int animators = 1) {
  std::string comps;
  for (int i = 0; i < animators; ++i)
    comps += std::string(i ? ", " : "") + R"({"type": "Animator", "controller": "Test/Menu"})";
  return R"({"name": ")" + name + R"(", "components": [)" + comps + "]}";
}

}  // namespace bf::test

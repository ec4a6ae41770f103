// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A component whose operations record what the widget bindings called, in order.
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace bf::test {

class UiProbe : public Component {
 public:
  std::vector<std::string> calls;
  bool recordSteps = false;

  void onPhysicsStep() override {
    if (recordSteps) calls.push_back("step");
  }
  void Note(const std::string& s) { calls.push_back(s); }
  void Value(float v) { calls.push_back("value " + formatFloat(v)); }
  void Index(int i) { calls.push_back("index " + std::to_string(i)); }
  void Hold(bool on) { calls.push_back(on ? "hold on" : "hold off"); }
  std::vector<std::string> take() { return std::exchange(calls, {}); }

  static void describe(Describe<UiProbe>& d);
};

}  // namespace bf::test

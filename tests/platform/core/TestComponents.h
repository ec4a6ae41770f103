// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Components used by the engine core's tests: a recorder of every callback, and one that can fail on purpose.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace bf::test {

// Every callback of every Recorder, as "label:callback", in the order delivered.
std::vector<std::string>& callLog();

class Recorder : public Component {
 public:
  std::string label;
  int count = 0;
  float speed = 0;
  Ref<Object> target;
  Ref<Recorder> other;
  std::vector<int> list;
  Color tint;
  bool throwInFrame = false;
  int frames = 0, steps = 0;
  EventList onPoke;
  EventList onSlide{ArgKind::Float};  // passes a number, as a slider does

  void onCreate() override { note("create"); }
  void onFirstActivation() override { note("first"); }
  void onFrame() override;
  void onPhysicsStep() override {
    ++steps;
    if (recordSteps) note("step");
  }
  void onEnabled() override { note("enabled"); }
  void onDisabled() override { note("disabled"); }
  void onRemoved() override { note("removed"); }
  void Bump() { ++count; }
  void Add(int n) { count += n; }
  void Rename(const std::string& s) { label = s; }
  void Weigh(float w) { speed = w; }
  void Pick(int slot, bool on) {
    count = slot;
    label = on ? "on" : "off";
  }
  static void describe(Describe<Recorder>& d);
  static bool recordSteps;  // frames and steps are many: recorded only when asked

 private:
  void note(const char* what) { callLog().push_back(label + ":" + what); }
};

}  // namespace bf::test

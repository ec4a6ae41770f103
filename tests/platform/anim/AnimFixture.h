// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An engine whose assets are tests/fixtures/anim (controllers under resources/Test/), running at 64 frames a
// second so that frame times add up exactly, and a test component whose operations animation events call.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"

namespace bf::test {

// Records the argument and the frame of every Note() call.
class EventProbe : public Component {
 public:
  struct Call {
    int arg;
    uint64_t frame;
  };
  std::vector<Call> calls;
  void Note(int arg) { calls.push_back({arg, engine().time().frameCount()}); }
  void RemoveSelf() { engine().remove(object()); }
  static void describe(Describe<EventProbe>& d) {
    d.op("Note", &EventProbe::Note).op("RemoveSelf", &EventProbe::RemoveSelf);
  }
};

class AnimFixture : public EngineFixture {
 protected:
  explicit AnimFixture(std::string assets = fixturePath("anim")) {
    EngineConfig cfg;
    cfg.dataDir = dataDir.str();
    cfg.assetsDir = std::move(assets);
    cfg.frameRate = 64;
    engine = std::make_unique<Engine>(cfg);
    engine->log().setConsole(false);
  }
  // A rig with an animator on `controller` and an event probe, and children Lamp and Body (a renderer).
  void loadRig(const std::string& controller) {
    loadJson(R"({"objects": [{"name": "Rig", "components": [
        {"type": "Animator", "controller": ")" +
             controller + R"("}, {"type": "EventProbe"}],
      "children": [{"name": "Lamp"}, {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "sphere"}]}]}]})");
  }
  Animator& anim(const std::string& path = "Rig") { return *obj(path).getComponent<Animator>(); }
  int linesWith(const std::string& part, LogLevel level) const {
    int n = 0;
    for (const auto& l : engine->log().captured())
      if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace bf::test

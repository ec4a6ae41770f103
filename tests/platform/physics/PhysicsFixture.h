// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh engine with helpers to build small physics scenes in code or from tests/fixtures/physics, step the
// world one physics step at a time and read what the colliders' objects heard.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace bf::test {

// Writes every contact and trigger event its object receives, as "<step> <object> <event> <other object>", to
// a log shared by the test.
class PhysicsRecorder : public Component {
 public:
  void onContact(const Contact& c) override;
  void onTriggerEnter(Collider& other) override { note("enter", other); }
  void onTriggerStay(Collider& other) override { note("stay", other); }
  void onTriggerLeave(Collider& other) override { note("leave", other); }
  static void describe(Describe<PhysicsRecorder>&) {}

  static std::vector<std::string>& log();
  static std::vector<Contact>& contacts();

 private:
  void note(const char* what, Collider& other);
};

class PhysicsFixture : public EngineFixture {
 protected:
  PhysicsFixture();
  ~PhysicsFixture() override;

  PhysicsWorld& world() { return engine->system<PhysicsWorld>(); }
  float dt() { return engine->time().fixedStep(); }
  uint64_t steps() { return engine->time().physicsStepCount(); }
  // Runs frames of exactly one fixed step each until n more physics steps have been taken.
  void step(int n = 1) {
    uint64_t target = steps() + uint64_t(n);
    while (steps() < target) engine->frame(dt());
  }
  // Runs whole physics steps covering this much game time.
  void stepFor(float seconds) { step(int(seconds / dt() + 0.5f)); }

  // An object at `pos` with a sphere or box collider (and a body when `dynamic`), adopted at once.
  Object& sphere(const std::string& name, Vec3 pos, float radius, bool dynamic);
  Object& box(const std::string& name, Vec3 pos, Vec3 size, bool dynamic);
  // Starts recording the events of this object's components.
  PhysicsRecorder& record(Object& o) { return o.addComponent<PhysicsRecorder>(); }
  // Runs the frame that gives the components added so far their first activation.
  void activate() { engine->frame(0); }

  std::vector<std::string> events();  // what was recorded since the last call
  // Recorded lines that contain `text`.
  size_t count(const std::string& text) const;
};

}  // namespace bf::test

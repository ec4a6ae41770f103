// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhysicsFixture.h"

#include <algorithm>

namespace bf::test {

std::vector<std::string>& PhysicsRecorder::log() {
  static std::vector<std::string> lines;
  return lines;
}

std::vector<Contact>& PhysicsRecorder::contacts() {
  static std::vector<Contact> all;
  return all;
}

void PhysicsRecorder::note(const char* what, Collider& other) {
  log().push_back(std::to_string(engine().time().physicsStepCount()) + " " + object().name() + " " + what +
                  " " + other.object().name());
}

void PhysicsRecorder::onContact(const Contact& c) {
  contacts().push_back(c);
  log().push_back(std::to_string(engine().time().physicsStepCount()) + " " + object().name() + " contact " +
                  c.otherObject->name());
}

BF_COMPONENT(PhysicsRecorder)

PhysicsFixture::PhysicsFixture() {
  PhysicsRecorder::log().clear();
  PhysicsRecorder::contacts().clear();
}

PhysicsFixture::~PhysicsFixture() {
  PhysicsRecorder::log().clear();
  PhysicsRecorder::contacts().clear();
}

Object& PhysicsFixture::sphere(const std::string& name, Vec3 pos, float radius, bool dynamic) {
  Object& o = engine->createObject(name);
  o.setPosition(pos);
  o.addComponent<SphereCollider>().radius = radius;
  if (dynamic) o.addComponent<Body>();
  return o;
}

Object& PhysicsFixture::box(const std::string& name, Vec3 pos, Vec3 size, bool dynamic) {
  Object& o = engine->createObject(name);
  o.setPosition(pos);
  o.addComponent<BoxCollider>().size = size;
  if (dynamic) o.addComponent<Body>();
  return o;
}

// Drains only the lines: a later count sees just what came afterwards, while contacts() keeps its
// entries.
std::vector<std::string> PhysicsFixture::events() {
  auto v = PhysicsRecorder::log();
  PhysicsRecorder::log().clear();
  return v;
}

size_t PhysicsFixture::count(const std::string& text) const {
  const auto& l = PhysicsRecorder::log();
  return size_t(std::count_if(l.begin(), l.end(),
                              [&](const std::string& s) { return s.find(text) != std::string::npos; }));
}

}  // namespace bf::test

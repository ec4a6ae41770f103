// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Object.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Engine.h"

namespace bf {

namespace {
// One counter for every transform change, so that an object's version is the newest among itself and its
// ancestors and a re-parenting always shows as a change.
uint64_t nextTransformVersion() {
  static uint64_t counter = 0;
  return ++counter;
}
}  // namespace

LifeToken lifeOf(const Object& o) {
  return o.life();
}
LifeToken lifeOf(const Component& c) {
  return c.object().life();
}
void throwEmptyRef(const char* typeName) {
  throw EmptyRefError(std::string("use of an empty reference to ") + typeName);
}

Object::Object(Engine& engine, std::string name)
    : engine_(&engine),
      name_(std::move(name)),
      lifeOwner_(std::make_shared<const bool>(true)),
      life_(lifeOwner_) {
  transformVersion_ = nextTransformVersion();
}

Object::~Object() = default;

std::string Object::path() const {
  std::string p = name_;
  for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void Object::setActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  if (adopted_ && !removed_) refreshActive(parent_ ? parent_->activeInTree_ : true);
}

void Object::refreshActive(bool parentActive) {
  bool now = parentActive && active_ && !removed_;
  bool changed = now != activeInTree_;
  activeInTree_ = now;
  if (changed) engine_->activityChanged(*this);
  for (Object* c : children_) c->refreshActive(now);
}

void Object::touchTransform() {
  transformVersion_ = nextTransformVersion();
}

// With version 5 here and 9 on the parent the result is 9; moving this object next gives it at
// least 10, so a change at either level raises the result.
uint64_t Object::transformVersion() const {
  uint64_t v = transformVersion_;
  for (const Object* o = parent_; o; o = o->parent_) v = std::max(v, o->transformVersion_);
  return v;
}

void Object::setLocalPosition(Vec3 p) {
  localPos_ = p;
  touchTransform();
}
void Object::setLocalRotation(Quat q) {
  localRot_ = glm::normalize(q);
  touchTransform();
}
void Object::setLocalScale(Vec3 s) {
  localScale_ = s;
  touchTransform();
}

glm::mat4 Object::worldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1), localPos_) * glm::mat4_cast(localRot_) *
                    glm::scale(glm::mat4(1), localScale_);
  return parent_ ? parent_->worldMatrix() * local : local;
}

Vec3 Object::position() const {
  if (!parent_) return localPos_;
  return Vec3(parent_->worldMatrix() * glm::vec4(localPos_, 1));
}

void Object::setPosition(Vec3 p) {
  if (!parent_) return setLocalPosition(p);
  setLocalPosition(Vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(p, 1)));
}

Quat Object::rotation() const {
  return parent_ ? parent_->rotation() * localRot_ : localRot_;
}

void Object::setRotation(Quat q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Object::worldScale() const {
  return parent_ ? parent_->worldScale() * localScale_ : localScale_;
}

Object* Object::child(std::string_view n) const {
  for (Object* c : children_)
    if (!c->removed_ && c->name_ == n) return c;
  return nullptr;
}

Object* Object::find(std::string_view rel) const {
  const Object* cur = this;
  while (!rel.empty() && cur) {
    size_t slash = rel.find('/');
    std::string_view part = rel.substr(0, slash);
    if (!part.empty()) cur = cur->child(part);
    rel = slash == std::string_view::npos ? std::string_view() : rel.substr(slash + 1);
  }
  return const_cast<Object*>(cur);
}

bool Object::isDescendantOf(const Object& o) const {
  for (const Object* p = parent_; p; p = p->parent_)
    if (p == &o) return true;
  return false;
}

void Object::setParent(Object* p, bool keepWorld) {
  if (p == parent_ || p == this || (p && p->isDescendantOf(*this))) return;
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = worldScale();
  auto detach = [this](std::vector<Object*>& v) { v.erase(std::remove(v.begin(), v.end(), this), v.end()); };
  if (parent_)
    detach(parent_->children_);
  else if (scene_)
    detach(scene_->roots);
  parent_ = p;
  if (p) {
    p->children_.push_back(this);
    scene_ = p->scene_;
  } else if (scene_) {
    scene_->roots.push_back(this);
  }
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = p ? p->worldScale() : Vec3(1);
    setLocalScale(
        Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  touchTransform();
  if (adopted_ && !removed_) refreshActive(parent_ ? parent_->activeInTree_ : true);
}

Component& Object::attach(std::unique_ptr<Component> c, std::type_index type) {
  c->object_ = this;
  // A type already set on the component wins, then the registered one; an unregistered C++ type
  // gets an entry made for it, so type_ is set from here on.
  if (!c->type_) c->type_ = engine_->registry().find(type);
  if (!c->type_) c->type_ = &engine_->registry().unregistered(type);
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (adopted_) engine_->componentAdded(ref);
  return ref;
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scene object: name, tag, own active flag, transform (local position, rotation and scale under a parent)
// and components. The engine owns objects; an object owns its components.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class Engine;
struct Scene;

class Object {
 public:
  Object(Engine& engine, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Engine& engine() const { return *engine_; }
  Scene* scene() const { return scene_; }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool hasTag(std::string_view t) const { return tag_ == t; }
  // "Parent/Child/This", for messages and the scenario driver.
  std::string path() const;

  bool active() const { return active_; }
  bool activeInTree() const { return activeInTree_; }
  void setActive(bool on);
  bool removed() const { return removed_; }

  // Transform. Positions in world units; rotations as quaternions.
  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRot_; }
  void setLocalRotation(Quat q);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 worldScale() const;
  glm::mat4 worldMatrix() const;
  // Bumped on every transform change of this object or an ancestor; lets physics notice teleports cheaply.
  uint64_t transformVersion() const;

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  Object* child(std::string_view name) const;
  // Resolves "A/B/C" below this object.
  Object* find(std::string_view relPath) const;
  // Moves this object under `p` (nullptr: top level of its scene), keeping its world position by default.
  void setParent(Object* p, bool keepWorld = true);
  bool isDescendantOf(const Object& o) const;

  template <class T, class... A>
  T& addComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    attach(std::move(c), typeid(T));
    return ref;
  }
  // Adds a component made by the registry (scene loading).
  Component& addComponent(std::unique_ptr<Component> c, std::type_index type) {
    return attach(std::move(c), type);
  }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first; inactive objects only when asked.
  template <class T>
  T* findInSubtree(bool includeInactive = false) const {
    if (removed_ || (!includeInactive && !activeInTree_)) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Object* ch : children_)
      if (auto* t = ch->findInSubtree<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findAllInSubtree(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* findInAncestors() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  LifeToken life() const { return life_; }

 private:
  friend class Engine;
  friend class SceneLoader;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (removed_ || (!includeInactive && !activeInTree_)) return;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (Object* ch : children_) ch->collectInChildren<T>(out, includeInactive);
  }
  Component& attach(std::unique_ptr<Component> c, std::type_index type);
  void refreshActive(bool parentActive);
  void touchTransform();

  Engine* engine_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool activeInTree_ = false;  // false until the engine adopts the object
  bool adopted_ = false;
  bool removed_ = false;
  bool keepAcrossLoads_ = false;
  Vec3 localPos_{0};
  Quat localRot_{1, 0, 0, 0};
  Vec3 localScale_{1};
  uint64_t transformVersion_ = 0;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<const bool> lifeOwner_;
  LifeToken life_;
};

}  // namespace bf

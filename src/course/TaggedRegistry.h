// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What ObstacleManager and PowerUpManager share: a list of the scene's objects of one tag, filled on first
// activation and kept by hand with Add and Remove, which scenes and the driver call with the object's path.
// Manager names its tag (kTag) and its list (kList, a member of its own).
#include <string>
#include <vector>

#include "course/CourseObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

template <class Manager>
class TaggedRegistry : public Component {
 public:
  // Appends every active object of the tag; entries already listed stay, so a second call lists them twice.
  void FindAll() { appendActiveTagged(engine(), Manager::kTag, list()); }
  void Add(Object& o) { list().emplace_back(&o); }
  // Takes out the first entry for `o`, if there is one.
  void Remove(Object& o) { removeFirst(list(), o); }

  void onFirstActivation() override { FindAll(); }

 protected:
  // FindAll, Add and Remove as Manager's bindable operations.
  static void describeRegistry(Describe<Manager>& d) {
    using PathOp = void (Manager::*)(const std::string&);
    d.op("FindAll", static_cast<void (Manager::*)()>(&TaggedRegistry::FindAll))
        .op("Add", static_cast<PathOp>(&TaggedRegistry::addAt))
        .op("Remove", static_cast<PathOp>(&TaggedRegistry::removeAt));
  }

 private:
  std::vector<Ref<Object>>& list() { return static_cast<Manager&>(*this).*Manager::kList; }
  void addAt(const std::string& path) {
    if (Object* o = objectForOp(*this, path, "Add")) Add(*o);
  }
  void removeAt(const std::string& path) {
    if (Object* o = objectForOp(*this, path, "Remove")) Remove(*o);
  }
};

}  // namespace bf

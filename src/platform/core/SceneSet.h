// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scenes an engine holds: the build list (the only list of scenes, assets/scenes/build.json), the loaded
// scenes with the holder of objects kept across loads first, the active scene, and the loads and unloads
// waiting for their point of the frame. It owns these containers; the engine does the work on objects
// (adopting, removing) when a change takes effect.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace bf {

class Object;

struct Scene {
  std::string name;
  int buildIndex = -1;
  bool keptAcrossLoads = false;  // the holder of objects kept across scene loads
  bool leaving = false;          // being replaced: no look-up finds its objects any more
  std::vector<Object*> roots;
};

class SceneSet {
 public:
  struct Change {
    enum Kind { Replace, Additive, Unload } kind;
    std::string name;
    uint64_t notBefore;  // frame count from which it may take effect
  };

  // Starts with the holder of kept objects and an empty active scene.
  SceneSet();

  // Reads the build list: a JSON list of scene names (empty for an assets folder with no scenes of its own,
  // as some test fixtures are). On error the list is empty and the message names the file.
  Status readBuildList(const std::string& file);
  const std::vector<std::string>& buildList() const { return buildList_; }
  int buildIndexOf(std::string_view name) const;

  const std::vector<std::unique_ptr<Scene>>& all() const { return scenes_; }
  Scene& kept() const { return *scenes_.front(); }
  Scene* active() const { return active_; }
  // A loaded scene by name (never the holder of kept objects).
  Scene* find(std::string_view name) const;
  // Every loaded scene but the holder of kept objects.
  std::vector<Scene*> replaceable() const;

  // A new loaded scene after the others; made the active one when `activate`.
  Scene& add(std::string name, int buildIndex, bool activate);
  // Drops a scene whose objects are gone; when it was the active one, the first other loaded scene (or a new
  // empty one) becomes active.
  void erase(Scene& s);
  // Drops the scenes `old`, whose objects are gone, for a new active scene.
  Scene& replace(const std::vector<Scene*>& old, std::string name, int buildIndex);

  void queue(Change c) { queued_.push_back(std::move(c)); }
  bool changePending() const { return !queued_.empty(); }
  bool additivePending(std::string_view name) const;
  // Takes out the queued changes due at `frame`; replacements are due only at the end of a frame.
  std::vector<Change> takeDue(uint64_t frame, bool endOfFrame);
  // A replacement has taken effect: the additive loads and unloads queued before it no longer apply.
  void dropQueuedAdditions();

 private:
  void drop(Scene& s);
  std::vector<std::string> buildList_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // [0] holds objects kept across loads
  Scene* active_ = nullptr;
  std::vector<Change> queued_;
};

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/SceneSet.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace bf {

SceneSet::SceneSet() {
  auto kept = std::make_unique<Scene>();
  kept->name = "KeptAcrossLoads";
  kept->keptAcrossLoads = true;
  scenes_.push_back(std::move(kept));
  add("Untitled", -1, true);
}

// The old list is cleared first, so a failed read leaves it empty. An empty JSON list is accepted.
Status SceneSet::readBuildList(const std::string& file) {
  buildList_.clear();
  std::ifstream in(file);
  if (!in) return Status::fail(file + ": cannot open the build list");
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) return Status::fail(file + ": not valid JSON");
  if (!j.is_array() || !std::all_of(j.begin(), j.end(), [](const auto& e) { return e.is_string(); }))
    return Status::fail(file + ": expected a list of scene names, the first one the game starts on");
  buildList_ = j.get<std::vector<std::string>>();
  return {};
}

int SceneSet::buildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return int(i);
  return -1;
}

Scene* SceneSet::find(std::string_view name) const {
  for (const auto& s : scenes_)
    if (!s->keptAcrossLoads && s->name == name) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneSet::replaceable() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_)
    if (!s->keptAcrossLoads) out.push_back(s.get());
  return out;
}

Scene& SceneSet::add(std::string name, int buildIndex, bool activate) {
  auto scene = std::make_unique<Scene>();
  scene->name = std::move(name);
  scene->buildIndex = buildIndex;
  Scene& s = *scene;
  scenes_.push_back(std::move(scene));
  if (activate) active_ = &s;
  return s;
}

void SceneSet::drop(Scene& s) {
  if (active_ == &s) active_ = nullptr;
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& x) { return x.get() == &s; }),
                scenes_.end());
}

void SceneSet::erase(Scene& s) {
  drop(s);
  // Slot 1 is the oldest ordinary scene left. If only the kept scene remains, a new "Untitled" one
  // becomes active.
  if (!active_) active_ = scenes_.size() > 1 ? scenes_[1].get() : &add("Untitled", -1, true);
}

Scene& SceneSet::replace(const std::vector<Scene*>& old, std::string name, int buildIndex) {
  for (Scene* s : old) drop(*s);
  return add(std::move(name), buildIndex, true);
}

bool SceneSet::additivePending(std::string_view name) const {
  return std::any_of(queued_.begin(), queued_.end(),
                     [&](const Change& c) { return c.kind == Change::Additive && c.name == name; });
}

// A Replace waits for the end of a frame and ignores notBefore. Other kinds go by frame: notBefore
// 5 stays queued at frame 4 and is taken at 5. Both lists keep the queue order.
std::vector<SceneSet::Change> SceneSet::takeDue(uint64_t frame, bool endOfFrame) {
  std::vector<Change> due, later;
  for (auto& c : queued_) {
    bool now = c.kind == Change::Replace ? endOfFrame : frame >= c.notBefore;
    (now ? due : later).push_back(std::move(c));
  }
  queued_ = std::move(later);
  return due;
}

void SceneSet::dropQueuedAdditions() {
  queued_.erase(std::remove_if(queued_.begin(), queued_.end(),
                               [](const Change& c) { return c.kind != Change::Replace; }),
                queued_.end());
}

}  // namespace bf

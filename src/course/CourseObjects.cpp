// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/CourseObjects.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "player/Player.h"

namespace bf {

void appendActiveTagged(const Engine& engine, std::string_view tag, std::vector<Ref<Object>>& list) {
  for (Object* o : engine.findAllByTag(tag)) list.emplace_back(o);
}

void removeFirst(std::vector<Ref<Object>>& list, const Object& o) {
  // Matches by address, so empty handles are passed over.
  auto it = std::find_if(list.begin(), list.end(), [&](const Ref<Object>& r) { return r.get() == &o; });
  if (it != list.end()) list.erase(it);
}

Object* objectForOp(const Component& who, const std::string& path, const char* op) {
  Object* o = who.engine().resolvePath(path);
  // Callers must test the result; the warning is the only trace of a bad path.
  if (!o)
    who.engine().log().warning("[course] " + std::string(op) + " on \"" + who.object().path() +
                               "\": no object \"" + path + "\"");
  return o;
}

void playEffectOn(Object& P, int clip) {
  if (Player* p = P.getComponent<Player>()) p->playEffect(clip);
}

}  // namespace bf

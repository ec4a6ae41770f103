// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers the obstacles, the power-ups and their registries share: lists of scene objects, the bindable forms
// of operations that take a scene object (which scenes and the scenario driver give as a path), and the
// effects player of the player object they act on.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace bf {

class Component;
class Engine;
class Object;

// Appends every active object tagged `tag` in the loaded scenes; entries already there stay.
void appendActiveTagged(const Engine& engine, std::string_view tag, std::vector<Ref<Object>>& list);
// Takes out the first entry for `o`, if there is one.
void removeFirst(std::vector<Ref<Object>>& list, const Object& o);
// The object at `path`, or nullptr with a warning line naming `who`, the operation and the path.
Object* objectForOp(const Component& who, const std::string& path, const char* op);
// Effect sound `clip` through the effects player of the Player on `P`; nothing when P carries no Player.
void playEffectOn(Object& P, int clip);

}  // namespace bf

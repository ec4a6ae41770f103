// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines drawn by the debug overlay: colliders, and what components draw when their object is selected.
#include <vector>

#include "platform/core/Math.h"

namespace bf {

class Gizmos {
 public:
  struct Line {
    Vec3 a, b;
    Color color;
  };
  void line(Vec3 a, Vec3 b, Color c = {}) { lines_.push_back({a, b, c}); }
  void wireSphere(Vec3 centre, float radius, Color c = {});
  void wireBox(Vec3 centre, Vec3 halfExtents, Quat rotation, Color c = {});
  const std::vector<Line>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
};

}  // namespace bf

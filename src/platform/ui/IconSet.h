// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Icons as data: each one a union of simple parts, less the parts marked "cut", drawn in the square -1..1 on
// both axes (y down) of an Image whose shape names it. A game declares its icons in assets/ui/icons.json, an
// object from icon name to its list of parts, each part one of
//   {"box": [cx, cy, halfWidth, halfHeight]}   {"circle": [cx, cy, radius]}
//   {"segment": [ax, ay, bx, by]}              {"triangle": [x0, y0, x1, y1, x2, y2]}
//   {"heart": [scale]}  (a heart filling the square at scale 1, smaller as the scale grows)
// with the optional keys "round" (the part grown by that much: rounded corners, a segment's half width),
// "outline" (only a band that wide around the part's edge, the rounded edge when both are given) and "cut"
// (true: taken out of the others).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace bf {

struct IconPart {
  enum Kind { Box, Circle, Segment, Triangle, Heart } kind = Box;
  float v[6] = {};
  float round = 0, outline = 0;
  bool cut = false;
};

struct Icon {
  int id = 0;  // its place in the set, the same for the set's life
  std::string name;
  std::vector<IconPart> parts;
};

class IconSet {
 public:
  // Errors name the file, the icon and the part; a set with an error is not used at all.
  [[nodiscard]] static Result<IconSet> load(const std::string& file);
  const Icon* find(std::string_view name) const;
  const std::vector<Icon>& icons() const { return icons_; }

 private:
  std::vector<Icon> icons_;
};

}  // namespace bf

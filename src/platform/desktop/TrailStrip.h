// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The geometry of one trail: a triangle strip through its points, oldest first, then on to its object's
// current position, each point widened sideways so that the ribbon faces the camera.
#include <vector>

#include "platform/core/Math.h"

namespace bf {

struct DesktopHost;
class Trail;

struct TrailVertex {
  Vec3 position;
  Color color;  // the trail's colour plus its emission, straight alpha fading towards the tail
};

// Appends two vertices per point (left, right) to `out`; nothing for a trail with no point. `camera` is the
// camera's world position.
void buildTrailStrip(const DesktopHost& host, const Trail& trail, Vec3 camera, std::vector<TrailVertex>& out);

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/TrailStrip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/render/Trail.h"

namespace bf {

namespace {

struct Sample {
  Vec3 p;
  float age;
};

Vec3 sideways(Vec3 along, Vec3 toCamera) {
  Vec3 s = glm::cross(along, toCamera);
  float n = glm::length(s);
  // The camera looks straight along the trail here, so no sideways direction exists; dividing
  // would give NaN.
  if (n < 1e-6f) return Vec3(1, 0, 0);
  return s / n;
}

}  // namespace

void buildTrailStrip(const DesktopHost& host, const Trail& trail, Vec3 camera,
                     std::vector<TrailVertex>& out) {
  const auto& points = trail.points();
  if (points.empty()) return;
  std::vector<Sample> s;
  s.reserve(points.size() + 1);
  for (const auto& p : points) s.push_back({p.position, host.trailAge(trail, p)});
  Vec3 head = host.position(trail.object());
  if (glm::distance(head, s.back().p) > 1e-5f) s.push_back({head, 0.0f});

  Color glow = trail.emission();
  for (size_t i = 0; i < s.size(); ++i) {
    Vec3 along = s.size() < 2 ? Vec3(0, 1, 0) : s[std::min(i + 1, s.size() - 1)].p - s[i == 0 ? 0 : i - 1].p;
    if (glm::length(along) < 1e-6f) along = Vec3(0, 1, 0);
    Vec3 side = sideways(glm::normalize(along), camera - s[i].p) * (host.trailWidth(trail, s[i].age) * 0.5f);
    Color c = host.trailColor(trail, s[i].age);
    Color v{c.r + glow.r, c.g + glow.g, c.b + glow.b, c.a};
    out.push_back({s[i].p - side, v});
    out.push_back({s[i].p + side, v});
  }
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A widget that a pointer (or the scenario driver's "click") can press and release.
namespace bf {

class Clickable {
 public:
  virtual ~Clickable() = default;
  // Runs the press bindings then the release bindings, as one click of a pointer would.
  virtual void click() = 0;
};

}  // namespace bf

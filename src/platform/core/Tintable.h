// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Something with a colour that animation can drive: a mesh renderer's own material colour, a widget image's
// colour. A component implements it; the animator's colour and alpha tracks find the first one on their
// target.
#include "platform/core/Math.h"

namespace bf {

class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual Color tint() const = 0;
  virtual void setTint(Color c) = 0;
};

}  // namespace bf

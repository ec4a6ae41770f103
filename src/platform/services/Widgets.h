// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Widget trees built in code for the services' own screens: their panels, the full-screen ad and the banner.
// Each screen is a top-level canvas kept across scene loads, so that a scene change never cuts one off
// half-built.
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace bf {

class Button;
class Engine;
class Image;
class Object;

namespace widgets {

// Where a widget sits in its parent, in reference pixels (1080 x 1920, y down); see AnchoredRect.h.
struct Box {
  Vec2 anchorMin{0.5f}, anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 size{100.0f};
  Vec2 position{0.0f};

  // Stretched over the parent, `margin` in from each edge.
  static Box fill(float margin = 0);
  // A full-width strip `height` tall whose top is `top` below the parent's top, `margin` in from the sides.
  static Box strip(float top, float height, float margin = 0);
  // A `size` rectangle whose centre is `centre` from the parent's top-left corner.
  static Box at(Vec2 centre, Vec2 size);
};

// A top-level canvas drawn over the game at `drawOrder`, kept across scene loads; the keyboard and the
// gamepad reach its buttons.
Object& screen(Engine& engine, const std::string& name, int drawOrder);
Object& child(Object& parent, const std::string& name, const Box& box);
Image& fill(Object& o, Color color);
Text& label(Object& o, std::string_view text, float fontSize, Color color,
            TextAlign align = TextAlign::Center);
// A button whose release calls the operation `typeName.op` on `target`.
Button& button(Object& o, Object& target, const std::string& typeName, const std::string& op);

}  // namespace widgets
}  // namespace bf

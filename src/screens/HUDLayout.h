// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lays the heads-up display out for the window it is shown in, every frame (a window is resized, switched to
// full screen, and a touch brings the touch controls up, at any time). Its canvas spans the window; the
// TouchControls on its object say whether the touch controls show.
//
// Wide (the room beside the reference screen, UiSystem::windowArea(), is at least PanelsFrom reference
// pixels on each side: a landscape desktop window or screen): the side panels show, fitted to the room, and
// the in-playfield display goes, so the whole playfield is the shaft's; each control sits at its slot in the
// panels (the steering under the player's thumbs at the two sides, the glitch and the pause on the right,
// the launch on the left).
//
// Tall (a portrait window, a phone): the in-playfield display of the narrow screen, and the touch controls in
// a strip along the bottom of the window that the playfield is laid out above (UiSystem::playfield()), while
// they show (TouchControls): a finger never covers the shaft below the player, where what is coming appears.
// The strip takes the room below the reference screen first (a phone's is taller than 9:16), so the
// playfield loses only what that room lacks. Controls and slots are paired by their place in the lists.
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Layout.h"

namespace bf {

class HUDLayout : public Component {
 public:
  float PanelsFrom = 520;  // room on each side, reference pixels, from which the side panels show
  float PanelWidth = 860;  // as laid out; in less room a panel is scaled down to keep its margins

  float PanelMargin = 50;
  float StripHeight = 330;  // of the control strip of a tall window
  Ref<Object> LeftPanel, RightPanel;
  std::vector<Ref<Object>> InField;  // the in-playfield display, hidden while the panels show
  Ref<Object> Strip;
  std::vector<Ref<Object>> Controls;
  std::vector<Ref<Object>> WideSlots, TallSlots;  // where each control goes in either layout
  // What is laid out against the playfield on other canvases (the controls hint and the launch prompt of
  // ControlsHint, set by the scene that has them): moved up with the playfield, in proportion, when the
  // strip takes room from it, so that it keeps its place beside the player.
  std::vector<Ref<Object>> InPlayfield;
  // The first run's fuller controls hint, told beside the playfield in a wide window, in the right panel at
  // WideHintSlot, rather than over the shaft above the player.
  Ref<Object> Hint;
  Ref<Object> WideHintSlot;
  bool Wide = false;  // read only: the side panels show

  void onFrame() override;
  // The world gets the whole reference screen back when the display goes (another scene's has no strip).
  void onDisabled() override;
  static void describe(Describe<HUDLayout>& d);

 private:
  void place(Object& control, const Object& slot);
  // Lays `o` out over the screen rectangle at `min` of `screenSize`.
  void setRect(Object& o, Vec2 min, Vec2 screenSize);
  bool laidOut_ = false;
  std::vector<std::pair<Ref<Object>, Rect>> homes_;  // where each of InPlayfield was laid out, first seen
};

}  // namespace bf

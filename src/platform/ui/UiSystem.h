// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The widget system: routes the pointer to the widgets, holds the screen's one selected control, and gives
// the desktop backend the canvases and widgets in the order to draw them.
//
// Pointer (frameStart, after input and before the physics steps, so that control bindings run early in the
// frame): the press goes to the topmost widget under the pointer that takes presses (an enabled control, or
// an image or label with catchesPointer) and from there to its control: the nearest enabled Selectable on
// that object or its ancestors. Topmost means last drawn: canvases in their draw order, then hierarchy order
// (parents before their children, earlier siblings before later ones); only active objects take part. A press
// on a control that can interact selects it and calls its pointer hooks (Selectable.h); a press anywhere else
// clears the selection and does nothing more, so a panel's image stops presses reaching the buttons below it.
// While a dropdown's list is open, the next press belongs to that list (Dropdown.h). There is one pointer:
// the desktop backend feeds a touch and the mouse press it emulates as one press, and the number of touches
// is read from Input separately. After the pointer, the keyboard and gamepad navigation (UiNavigation.h).
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/IconSet.h"
#include "platform/ui/Layout.h"

namespace bf {

class Canvas;
class Dropdown;
class Selectable;

class UiSystem : public System {
 public:
  // Loads the game's icons from <assets>/ui/icons.json (none without the file; a bad file is named in an
  // error line and no icon is drawn).
  explicit UiSystem(Engine& engine);

  const IconSet& icons() const { return icons_; }

  // The window's area in reference pixels: the reference screen, centred and scaled to fit, plus the room
  // beside it (x below 0 and above 1080 in a landscape window, y outside 0 to 1920 in a tall one). The
  // backend says it before each frame; headless, and until then, it is the reference screen itself.
  Rect windowArea() const { return windowArea_; }
  void setWindowArea(Rect area) { windowArea_ = area; }
  // The part of the reference screen the world is drawn into: all of it unless the game leaves room for
  // something else there (a strip of touch controls below the playfield).
  Rect playfield() const { return playfield_; }
  void setPlayfield(Rect r) { playfield_ = r; }

  void frameStart() override;

  // The selected control (nullptr for none). Selecting another one ends an input field's editing.
  Selectable* selected() const { return selected_.get(); }
  void setSelected(Selectable* s);
  // The selection's way back: each time it moves to a control of another canvas (into a panel brought up over
  // a menu), the control it left is kept; moving back to a canvas left earlier forgets the ones kept after
  // it. When the selected control goes away once it could be used (its panel put away or removed, the control
  // hidden or made non-interactable), UiNavigation puts the selection back where it came from with these. A
  // control selected before its panel has come in has not gone.
  bool selectionGone();
  // The latest control kept on the way back that can still be used, taken off the way back; nullptr if none.
  Selectable* takeWayBack();
  // Selects `s` in place of a control that went away, keeping nothing on the way back.
  void replaceGoneSelection(Selectable* s);
  // Whether the player is using the keyboard or a gamepad in the menus (a navigation key, Enter or Escape
  // went down since the pointer last pressed): then a menu always shows a selected control.
  bool keysInUse() const { return keysInUse_; }
  void setKeysInUse(bool on) { keysInUse_ = on; }
  // The control whose pointer press is being held, and the control under the pointer.
  Selectable* pressed() const { return pressed_.get(); }
  Selectable* hovered() const { return hovered_.get(); }
  Dropdown* expandedDropdown() const { return expanded_.get(); }
  void setExpanded(Dropdown* d);

  struct Hit {
    Object* object = nullptr;       // the topmost widget that takes presses
    Selectable* control = nullptr;  // its control, if it has one (interactable or not)
  };
  Hit hitTest(Vec2 at) const;

  // Drawing: the canvases to draw, first to last, and every active object of one canvas in draw order with
  // its layout (LayoutNode::screenRect() is its rectangle). On one object draw the Image, then a Slider's
  // fill and handle, then the Text; an expanded dropdown's list comes after every canvas.
  std::vector<Canvas*> canvasesInDrawOrder() const;
  void forEachInDrawOrder(const Canvas& canvas,
                          const std::function<void(Object&, const LayoutNode&)>& fn) const;

  // A scripted pointer (the scenario driver): moves the pointer and/or holds or lets go of the primary button
  // at the start of the next frame, as a backend would.
  void queuePointer(std::optional<Vec2> at, std::optional<bool> held);

  void addCanvas(Canvas& c);
  void removeCanvas(Canvas& c);

 private:
  void press(Vec2 at, const Hit& hit);
  void release(Vec2 at, const Hit& hit);
  std::vector<size_t> hierarchyKey(const Object& o) const;

  struct ScriptedPointer {
    std::optional<Vec2> at;
    std::optional<bool> held;
  };
  Engine& engine_;
  IconSet icons_;
  Rect windowArea_{Vec2(0.0f), kReferenceScreen}, playfield_{Vec2(0.0f), kReferenceScreen};
  std::vector<Ref<Canvas>> canvases_;
  Ref<Selectable> selected_, pressed_, hovered_;
  bool hasSelection_ = false;  // something was selected and not deselected since (it may have been removed)
  bool selectionUsable_ = false;  // and it could be used at some time since
  std::vector<Ref<Selectable>> wayBack_;
  bool keysInUse_ = false;
  Ref<Dropdown> expanded_;
  bool wasHeld_ = false;
  std::vector<ScriptedPointer> scripted_;
};

}  // namespace bf

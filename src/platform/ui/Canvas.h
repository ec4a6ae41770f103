// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A canvas: the top of a widget tree, covering the whole reference screen (Layout.h). It is drawn over
// everything
// ("overlay") or by a camera ("camera": drawn with that camera's view, after its scene; with no camera set it
// is drawn as an overlay). Canvases are drawn in ascending `drawOrder`, those drawn by a camera before the
// overlays, and ties in scene order; the last drawn is the topmost for the pointer.
//
// Read by the desktop backend: drawingCamera() (the object carrying the camera, or nullptr for an overlay),
// drawOrder, and UiSystem::canvasesInDrawOrder() for the order. A Canvas placed under another canvas is
// drawn, laid out and ordered as part of the outer one.
//
// A canvas is laid out on the reference screen like any other but, with `spansWindow`, drawn and pressed over
// the whole window: what it places beside the reference screen (x below 0 or above 1080) shows in the room a
// wide window leaves there (UiSystem::windowArea()). Other canvases are cut at the reference screen's edges,
// so that panels parked off screen stay unseen.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Registry.h"
#include "platform/ui/NamedEnum.h"

namespace bf {

enum class RenderMode { Overlay, Camera };
inline constexpr std::array<const char*, 2> kRenderModeNames{"overlay", "camera"};

template <>
struct FieldCodec<RenderMode> {
  static json save(RenderMode v) { return saveEnumName(v, kRenderModeNames); }
  static Status load(const json& j, RenderMode& v, const LoadContext&) {
    return loadEnumName(j, v, kRenderModeNames);
  }
};

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::Overlay;
  Ref<Object> camera;  // the object with the camera, used in "camera" mode
  int drawOrder = 0;
  bool navigation = false;   // the keyboard and the gamepad reach its controls (UiNavigation.h)
  bool spansWindow = false;  // drawn and pressed beside the reference screen too
  EventList onCancel;        // Escape while it is the navigation's canvas: a panel's way back

  // The camera object this canvas is drawn by, or nullptr when it is drawn as an overlay.
  Object* drawingCamera() const { return renderMode == RenderMode::Camera ? camera.get() : nullptr; }

  void onEnabled() override;
  void onDisabled() override;
  static void describe(Describe<Canvas>& d);
};

}  // namespace bf

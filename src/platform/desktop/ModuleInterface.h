// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The contract between the program and its window module (bitfall-desktop.so). The module exports one C
// entry, bitfallDesktopModule(), that returns a DesktopModule; the program reads its interface version first
// and refuses a module of another version. Every call the module makes into the program's code goes through
// the DesktopHost table the program hands to run(): the module imports none of the program's functions, so
// that what crosses between them is written here and nowhere else. The module still reads the engine's
// objects and components in place (their fields and inline members), so any change to those types, or to
// either table, raises the version.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace bf {

class AudioClip;
class AudioOutput;
class Camera;
class Canvas;
class Dropdown;
class Engine;
class Gizmos;
class Image;
struct Icon;
class InputField;
struct LayoutNode;
class MeshRenderer;
class Object;
class PointLight;
class RenderSystem;
class ScreenEffects;
class Selectable;
class Slider;
class Text;
class Trail;
class UiSystem;
struct DesktopOptions;
struct PlayerOptions;
struct Rect;
struct TrailPoint;
enum class Shading;

inline constexpr uint32_t kDesktopInterfaceVersion = 2;

// What the program lends the module, one entry per call it needs.
struct DesktopHost {
  // The engine: a frame (of a replay's recorded delta while one is watched), scenes, the log, the options
  // file.
  void (*frame)(Engine&, float delta);
  Status (*loadScene)(Engine&, std::string_view name);
  Status (*loadSceneFile)(Engine&, const std::string& file, const std::string& name);
  int (*buildIndexOf)(const Engine&, std::string_view name);
  void (*write)(Log&, LogLevel, std::string_view line);
  Status (*setOptions)(Engine&, const PlayerOptions&);
  // Whether nothing on screen moves by itself: the game paused, or no glitch or shake running, no spark or
  // rising gain alive and no body awake.
  bool (*still)(Engine&);
  // The collider outlines and every active component's editor drawing.
  void (*drawEditorView)(Engine&, Gizmos&);

  // The systems drawn from (made on first ask, so that what the game sets on them holds).
  RenderSystem& (*render)(Engine&);
  UiSystem& (*ui)(Engine&);
  ScreenEffects& (*effects)(Engine&);
  // Installs a sound output; an empty one puts back the silent output, which plays nothing but keeps time.
  void (*setAudioOutput)(Engine&, std::unique_ptr<AudioOutput>);

  // The text field being edited, if any, and the edits typed into it.
  InputField* (*editedField)(Engine&);
  void (*typeText)(InputField&, const char* utf8);
  void (*deleteBackward)(InputField&);
  void (*endEdit)(InputField&);

  // A label's text in the player's language (Translation.h), kept once looked up.
  const std::u16string& (*trLabel)(const std::u16string& english);

  // What a frame draws.
  Vec3 (*position)(const Object&);
  Camera* (*mainCamera)(const RenderSystem&);
  glm::mat4 (*viewMatrix)(const Camera&);
  glm::mat4 (*projectionMatrix)(const Camera&, float aspect);
  void (*lightsReaching)(const RenderSystem&, Vec2 center, float radius, size_t max,
                         std::vector<const PointLight*>& out);
  glm::mat4 (*worldMatrix)(const MeshRenderer&);
  const char* (*shadingName)(Shading);
  float (*glitchStrength)(const ScreenEffects&);
  float (*trailAge)(const Trail&, const TrailPoint&);
  Color (*trailColor)(const Trail&, float age);
  float (*trailWidth)(const Trail&, float age);
  std::vector<Canvas*> (*canvasesInDrawOrder)(const UiSystem&);
  void (*forEachInDrawOrder)(const UiSystem&, const Canvas&,
                             const std::function<void(Object&, const LayoutNode&)>& visit);
  Rect (*screenRect)(const LayoutNode&);
  // The object's widgets that draw, each enabled or absent.
  const Image* (*imageOn)(const Object&);
  const Slider* (*sliderOn)(const Object&);
  const Text* (*textOn)(const Object&);
  Color (*imageColor)(const Image&);
  // The icon an Image shows (shape Icon), if the set has it.
  const Icon* (*iconOf)(const UiSystem&, const Image&);
  Color (*controlTint)(const Selectable&);
  Rect (*sliderFill)(const Slider&);
  Rect (*sliderHandle)(const Slider&);
  Rect (*dropdownOption)(const Dropdown&, int index);
  int (*dropdownValue)(const Dropdown&);

  // Sound: every effect made in the background once an output opens; a clip's samples, made when first
  // played.
  void (*makeEveryEffect)();
  bool (*clipReady)(const AudioClip&);
  void (*clipMakeSoon)(const AudioClip&);
  const int16_t* (*clipSamples)(const AudioClip&);
  size_t (*clipSampleCount)(const AudioClip&);
};

// What the module offers: its interface version first, so that a module of any version can be asked for it.
struct DesktopModule {
  uint32_t interfaceVersion;
  // runDesktop() (Desktop.h) over the host's table.
  int (*run)(const DesktopHost& host, Engine& engine, const DesktopOptions& options);
};

// The program's table, for the module it loads and for programs that link the window code in (tests,
// benchmarks).
const DesktopHost& desktopHost();

}  // namespace bf

// The module's one export.
extern "C" const bf::DesktopModule* bitfallDesktopModule();

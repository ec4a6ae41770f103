// SPDX-License-Identifier: GPL-3.0-or-later
// The program's side of the window module's contract (ModuleInterface.h). Built into the program, never into
// the module, which reaches the code below only through the table.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/core/InputReplay.h"
#include "platform/core/Translation.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenEffects.h"
#include "platform/render/Trail.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace bf {

namespace {

void frame(Engine& engine, float delta) {
  // A replay being watched runs on its recorded input and frame times, not the window's.
  if (auto* replay = engine.findSystem<InputReplay>()) delta = replay->playNext(delta);
  engine.frame(delta);
}

bool still(Engine& engine) {
  // Another engine's picture moves of its own accord (a run being watched again).
  if (engine.system<RenderSystem>().standIn().engine) return false;
  if (engine.time().timeScale() == 0) return true;
  if (engine.system<ScreenEffects>().glitchStrength() > 0 || engine.system<ScreenEffects>().shaking())
    return false;
  // Sparks and rising gains move by themselves, even over a world at rest.
  const RenderSystem& render = engine.system<RenderSystem>();
  if (!render.particles().live().empty() || !render.floatingTexts().live().empty()) return false;
  const auto* physics = engine.findSystem<PhysicsWorld>();
  return !physics || physics->awakeBodyCount() == 0;
}

void drawEditorView(Engine& engine, Gizmos& gizmos) {
  if (const auto* physics = engine.findSystem<PhysicsWorld>()) physics->debugDraw(gizmos);
  // The overlay has no selection of its own: every active component draws what it shows when selected.
  for (Component* c : engine.liveComponents())
    if (c->isActiveAndEnabled()) engine.guarded(*c, "onEditorDraw", [&] { c->onEditorDraw(gizmos); });
}

template <class W>
const W* enabledOn(const Object& o) {
  const W* w = o.getComponent<W>();
  return w && w->enabled() ? w : nullptr;
}

void setAudioOutput(Engine& engine, std::unique_ptr<AudioOutput> out) {
  if (!out) out = std::make_unique<HeadlessAudioOutput>(engine.time());
  engine.system<AudioSystem>().setOutput(std::move(out));
}

constexpr DesktopHost kHost{
    .frame = frame,
    .loadScene = [](Engine& e, std::string_view name) { return e.loadSceneNow(name); },
    .loadSceneFile = [](Engine& e, const std::string& file,
                        const std::string& name) { return e.loadSceneFileNow(file, name); },
    .buildIndexOf = [](const Engine& e, std::string_view name) { return e.buildIndexOf(name); },
    .write = [](Log& log, LogLevel level, std::string_view line) { log.write(level, line); },
    .setOptions = [](Engine& e, const PlayerOptions& o) { return e.app().setOptions(o); },
    .still = still,
    .drawEditorView = drawEditorView,
    .render = [](Engine& e) -> RenderSystem& { return e.system<RenderSystem>(); },
    .ui = [](Engine& e) -> UiSystem& { return e.system<UiSystem>(); },
    .effects = [](Engine& e) -> ScreenEffects& { return e.system<ScreenEffects>(); },
    .setAudioOutput = setAudioOutput,
    .editedField = [](Engine& e) { return dynamic_cast<InputField*>(e.system<UiSystem>().selected()); },
    .typeText = [](InputField& f, const char* utf8) { f.typeText(toU16(utf8)); },
    .deleteBackward = [](InputField& f) { f.deleteBackward(); },
    .endEdit = [](InputField& f) { f.EndEdit(); },
    .trLabel = trLabel,
    .position = [](const Object& o) { return o.position(); },
    .mainCamera = [](const RenderSystem& r) { return r.mainCamera(); },
    .viewMatrix = [](const Camera& c) { return c.viewMatrix(); },
    .projectionMatrix = [](const Camera& c, float aspect) { return c.projectionMatrix(aspect); },
    .lightsReaching = [](const RenderSystem& r, Vec2 center, float radius, size_t max,
                         std::vector<const PointLight*>& out) { r.lightsReaching(center, radius, max, out); },
    .worldMatrix = [](const MeshRenderer& m) { return m.worldMatrix(); },
    .shadingName = shadingName,
    .glitchStrength = [](const ScreenEffects& s) { return s.glitchStrength(); },
    .trailAge = [](const Trail& t, const TrailPoint& p) { return t.ageOf(p); },
    .trailColor = [](const Trail& t, float age) { return t.colorAt(age); },
    .trailWidth = [](const Trail& t, float age) { return t.widthAt(age); },
    .canvasesInDrawOrder = [](const UiSystem& ui) { return ui.canvasesInDrawOrder(); },
    .forEachInDrawOrder =
        [](const UiSystem& ui, const Canvas& c,
           const std::function<void(Object&, const LayoutNode&)>& visit) { ui.forEachInDrawOrder(c, visit); },
    .screenRect = [](const LayoutNode& n) { return n.screenRect(); },
    .imageOn = enabledOn<Image>,
    .sliderOn = enabledOn<Slider>,
    .textOn = enabledOn<Text>,
    .imageColor = [](const Image& i) { return i.drawColor(); },
    .iconOf = [](const UiSystem& ui, const Image& i) { return ui.icons().find(i.icon); },
    .controlTint = [](const Selectable& s) { return s.tint(); },
    .sliderFill = [](const Slider& s) { return s.fillRect(); },
    .sliderHandle = [](const Slider& s) { return s.handleRect(); },
    .dropdownOption = [](const Dropdown& d, int index) { return d.optionRect(index); },
    .dropdownValue = [](const Dropdown& d) { return d.value(); },
    .makeEveryEffect = AudioClip::makeEveryEffect,
    .clipReady = [](const AudioClip& c) { return c.ready(); },
    .clipMakeSoon = [](const AudioClip& c) { c.makeSoon(); },
    .clipSamples = [](const AudioClip& c) { return c.samples(); },
    .clipSampleCount = [](const AudioClip& c) { return c.sampleCount(); },
};

}  // namespace

const DesktopHost& desktopHost() {
  return kHost;
}

}  // namespace bf

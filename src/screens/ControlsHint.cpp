// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/ControlsHint.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/InputReplay.h"
#include "platform/core/Object.h"
#include "platform/core/Tintable.h"
#include "platform/core/Translation.h"
#include "platform/services/ServiceStore.h"
#include "platform/ui/Text.h"
#include "player/GameActions.h"
#include "player/Player.h"
#include "player/StateNames.h"
#include "progression/SaveSystem.h"
#include "screens/KeyLabel.h"
#include "screens/TouchControls.h"
#include "services/LifetimeStats.h"
#include "services/LocalStore.h"

namespace bf {

namespace {

// The prompt breathes between these alphas, once every this many seconds: noticed, not flashing.
constexpr float kPulseLow = 0.55f, kPulsePeriod = 1.6f;

void setText(Text* label, const std::string& utf8) {
  if (label) label->SetText(std::string_view(utf8));
}

void collectTints(Object& o, std::vector<std::pair<Ref<Component>, Color>>& out) {
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<Tintable*>(c.get())) out.emplace_back(Ref<Component>(c.get()), t->tint());
  for (Object* child : o.children()) collectTints(*child, out);
}

}  // namespace

bool ControlsHint::isFirstRun(Engine& engine) {
  if (const InputReplay* replay = engine.findSystem<InputReplay>(); replay && replay->playing()) return false;
  if (SaveSystem::fileExists(SaveSystem::progressionPath(engine))) return false;
  if (ServiceStore* store = localServiceStore(engine)) {
    const auto stats = store->stats();
    if (auto it = stats.find(LifetimeStats::kRuns); it != stats.end() && it->second > 0) return false;
  }
  return true;
}

void ControlsHint::onFirstActivation() {
  player_ = engine().findFirst<Player>(true);
  touch_ = engine().findFirst<TouchControls>(true);
  FirstRun = isFirstRun(engine());
  if (Hint) collectTints(*Hint, tints_);
  showHint(false);
  phase_ = FirstRun ? Phase::Waiting : Phase::Done;
  if (Prompt) Prompt->object().setActive(false);
  PromptShown = false;
}

void ControlsHint::onFrame() {
  const Player* p = player_.get();
  const bool idle = p && p->curState == kIdleName;
  const bool touch = touch_ && touch_->Shown;
  const float dt = engine().time().frameDelta();

  if (Prompt && idle != PromptShown) Prompt->object().setActive(idle);
  PromptShown = idle && Prompt;
  if (PromptShown) {
    pulse_ = std::fmod(pulse_ + dt, kPulsePeriod);
    Color c = Prompt->color;
    c.a = kPulseLow + (1 - kPulseLow) * 0.5f * (1 + std::cos(pulse_ / kPulsePeriod * 6.2831853f));
    Prompt->color = c;
  } else {
    pulse_ = 0;
  }

  if (phase_ == Phase::Waiting && idle) {
    phase_ = Phase::Showing;
    clock_ = 0;
    showHint(true);
  } else if (phase_ == Phase::Showing) {
    // Any key or click, or leaving Idle (a launch, a pause, a touch on a button) is the player acting; a
    // touch elsewhere only brings up the on-screen buttons, and the hint turns to their gestures.
    const Input& in = engine().input();
    clock_ += dt;
    const bool acted = in.snapshot().keysDown != 0 || !in.pressedKeyName().empty() || in.pointerWentDown();
    if (acted || !idle || clock_ >= HintSeconds) {
      phase_ = Phase::Fading;
      clock_ = FadeSeconds;
    }
  } else if (phase_ == Phase::Fading) {
    clock_ -= dt;
    if (clock_ > 0) {
      setHintAlpha(FadeSeconds > 0 ? clock_ / FadeSeconds : 0);
    } else {
      phase_ = Phase::Done;
      showHint(false);
    }
  }
  // The texts change only with the bindings (a rebind in the pause menu's options) or the touch buttons.
  const uint64_t textsFor = engine().app().optionsRevision() * 2 + (touch ? 1 : 0);
  if ((PromptShown || HintShown) && textsFor != textsFor_) {
    textsFor_ = textsFor;
    refreshTexts(touch);
  }
}

void ControlsHint::showHint(bool on) {
  HintShown = on;
  if (!Hint) return;
  Hint->setActive(on);
  if (on) setHintAlpha(1);
}

void ControlsHint::setHintAlpha(float alpha) {
  for (auto& [ref, full] : tints_)
    if (auto* t = dynamic_cast<Tintable*>(ref.get())) {
      Color c = full;
      c.a *= alpha;
      t->setTint(c);
    }
}

void ControlsHint::refreshTexts(bool touch) {
  Engine& e = engine();
  const std::string launch = firstKeyLabel(e, actions::Launch);
  setText(Prompt.get(),
          touch || launch.empty() ? tr("TAP LAUNCH TO DROP IN") : trFormat("PRESS {} TO LAUNCH", launch));
  if (touch) {
    setText(LaunchKeys.get(), tr("TAP"));
    setText(SteerKeys.get(), tr("HOLD"));
    setText(GlitchKeys.get(), tr("TAP"));
    setText(PauseKeys.get(), tr("TAP"));
    return;
  }
  setText(LaunchKeys.get(), launch);
  setText(SteerKeys.get(), firstKeyLabel(e, actions::Left) + " / " + firstKeyLabel(e, actions::Right));
  setText(GlitchKeys.get(), firstKeyLabel(e, actions::Glitch));
  setText(PauseKeys.get(), firstKeyLabel(e, actions::Pause));
}

void ControlsHint::describe(Describe<ControlsHint>& d) {
  using T = ControlsHint;
  d.field("Hint", &T::Hint)
      .field("Prompt", &T::Prompt)
      .field("LaunchKeys", &T::LaunchKeys)
      .field("SteerKeys", &T::SteerKeys)
      .field("GlitchKeys", &T::GlitchKeys)
      .field("PauseKeys", &T::PauseKeys)
      .field("HintSeconds", &T::HintSeconds)
      .field("FadeSeconds", &T::FadeSeconds)
      .field("FirstRun", &T::FirstRun)
      .field("HintShown", &T::HintShown)
      .field("PromptShown", &T::PromptShown);
}

BF_COMPONENT(ControlsHint)

}  // namespace bf

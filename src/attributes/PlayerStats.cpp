// SPDX-License-Identifier: GPL-3.0-or-later
#include "attributes/PlayerStats.h"

#include <string>

#include "attributes/ItemDraw.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "player/Player.h"
#include "progression/CharacterChoices.h"
#include "progression/ProgressionSave.h"

namespace bf {

namespace {

// What a player who has not chosen a character starts with, on top of the scene's values.
constexpr float kStarterSpeed = 1, kStarterControl = 1, kStarterItemDraw = 1;
constexpr int kStarterBounciness = 3, kStarterBreakability = 1, kStarterGlitches = 1, kStarterLives = 2;

const char* controllerPathFor(int shapeType) {
  switch (shapeType) {
    case 2:
      return "Animations/Player/CubePlayer/CubePlayerAnimController";
    case 1:
      return "Animations/Player/CapsulePlayer/CapsulePlayerAnimController";
    default:
      return "Animations/Player/SpherePlayer/SpherePlayerAnimController";
  }
}

// Item `i` of a list set in the scene, or nullptr (with an error line naming the list) when it is not there.
template <class T>
const T* itemOf(const PlayerStats& s, const std::vector<T>& list, int i, const char* listName) {
  if (i >= 0 && size_t(i) < list.size()) return &list[size_t(i)];
  s.engine().log().error("[stats] \"" + s.object().path() + "\": " + listName + " has no item " +
                         std::to_string(i));
  return nullptr;
}

}  // namespace

void PlayerStats::onCreate() {
  save = engine().findFirst<ProgressionSave>(true);
}

void PlayerStats::ApplyStart() {
  ApplyCharacterChoices();
  ApplyProgression();
  ApplyItemDraw();
  CacheStats();
}

void PlayerStats::ApplyCharacterChoices() {
  if (CharacterChoices::FirstTime) {
    Speed += CharacterChoices::Speed;
    Control += CharacterChoices::Control;
    ItemDraw += CharacterChoices::ItemDraw;
    Bounciness = saturatingAdd(Bounciness, CharacterChoices::Bounciness);
    Breakability = saturatingAdd(Breakability, CharacterChoices::Breakability);
    Glitches = saturatingAdd(Glitches, CharacterChoices::Glitches);
    Lives = saturatingAdd(Lives, CharacterChoices::Lives);
  } else {
    Speed += kStarterSpeed;
    Control += kStarterControl;
    ItemDraw += kStarterItemDraw;
    Bounciness = saturatingAdd(Bounciness, kStarterBounciness);
    Breakability = saturatingAdd(Breakability, kStarterBreakability);
    Glitches = saturatingAdd(Glitches, kStarterGlitches);
    Lives = saturatingAdd(Lives, kStarterLives);
  }

  for (auto& s : Shapes)
    if (s) s->setActive(false);
  for (auto& h : Highlights)
    if (h) h->setActive(false);
  const int type = CharacterChoices::ShapeType;
  const Ref<Object>* shape = itemOf(*this, Shapes, type, "Shapes");
  const Ref<Object>* highlight = itemOf(*this, Highlights, type, "Highlights");
  if (shape && *shape) (*shape)->setActive(true);
  if (highlight && *highlight) (*highlight)->setActive(true);
  ShapeRend = shape && *shape ? (*shape)->getComponent<MeshRenderer>() : nullptr;
  HighlightRend = highlight && *highlight ? (*highlight)->getComponent<MeshRenderer>() : nullptr;
  if (ShapeRend)
    if (const MaterialPtr* m = itemOf(*this, PlayerMats, CharacterChoices::ShapeIndex, "PlayerMats"))
      ShapeRend->setMaterial(*m);
  if (HighlightRend)
    if (const MaterialPtr* m =
            itemOf(*this, HighlightMats, CharacterChoices::HighlightIndex, "HighlightMats"))
      HighlightRend->setMaterial(*m);

  if (Animator* a = object().getComponent<Animator>()) a->setController(controllerPathFor(type));
}

void PlayerStats::ApplyProgression() {
  if (!save) return;
  Speed += float(save->Speed);
  Control += float(save->Control);
  ItemDraw += float(save->ItemDraw);
  Bounciness = saturatingAdd(Bounciness, save->Bounciness);
  Breakability = saturatingAdd(Breakability, save->Breakability);
  Glitches = saturatingAdd(Glitches, save->Rockets);
  Lives = saturatingAdd(Lives, save->Lives);
}

void PlayerStats::ApplyItemDraw() {
  bf::ItemDraw* zone = object().getComponentInChildren<bf::ItemDraw>(true);
  Player* p = object().getComponent<Player>();
  if (zone && p) zone->ChangeSize(*p);
}

void PlayerStats::CacheStats() {
  CacheSpeed = Speed;
  CacheControl = Control;
  CacheItemDraw = ItemDraw;
  CacheBounciness = Bounciness;
  CacheBreakability = Breakability;
  CacheGlitches = Glitches;
  CacheLives = Lives;
}

void PlayerStats::ResetStats() {
  ScoreMult = 0;
  Shields = 0;
  Speed = CacheSpeed;
  Control = CacheControl;
  ItemDraw = CacheItemDraw;
  Bounciness = CacheBounciness;
  Breakability = CacheBreakability;
  Glitches = CacheGlitches;
}

MeshRenderer* PlayerStats::shapeRendererAt(int shapeType) const {
  if (shapeType < 0 || size_t(shapeType) >= Shapes.size() || !Shapes[size_t(shapeType)]) return nullptr;
  return Shapes[size_t(shapeType)]->getComponent<MeshRenderer>();
}

void PlayerStats::describe(Describe<PlayerStats>& d) {
  d.field("ScoreMult", &PlayerStats::ScoreMult)
      .field("Shields", &PlayerStats::Shields)
      .field("Speed", &PlayerStats::Speed)
      .field("Control", &PlayerStats::Control)
      .field("ItemDraw", &PlayerStats::ItemDraw)
      .field("Bounciness", &PlayerStats::Bounciness)
      .field("Breakability", &PlayerStats::Breakability)
      .field("Glitches", &PlayerStats::Glitches)
      .field("Lives", &PlayerStats::Lives)
      .field("CacheSpeed", &PlayerStats::CacheSpeed)
      .field("CacheControl", &PlayerStats::CacheControl)
      .field("CacheItemDraw", &PlayerStats::CacheItemDraw)
      .field("CacheBounciness", &PlayerStats::CacheBounciness)
      .field("CacheBreakability", &PlayerStats::CacheBreakability)
      .field("CacheGlitches", &PlayerStats::CacheGlitches)
      .field("CacheLives", &PlayerStats::CacheLives)
      .field("Shapes", &PlayerStats::Shapes)
      .field("Highlights", &PlayerStats::Highlights)
      .field("PlayerMats", &PlayerStats::PlayerMats)
      .field("HighlightMats", &PlayerStats::HighlightMats);
  d.op("ApplyStart", &PlayerStats::ApplyStart)
      .op("ApplyCharacterChoices", &PlayerStats::ApplyCharacterChoices)
      .op("ApplyProgression", &PlayerStats::ApplyProgression)
      .op("ApplyItemDraw", &PlayerStats::ApplyItemDraw)
      .op("CacheStats", &PlayerStats::CacheStats)
      .op("ResetStats", &PlayerStats::ResetStats);
}

BF_COMPONENT(PlayerStats)

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "attributes/PlayerStats.h"

#include <string>
#include <tuple>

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
constexpr CharacterValues kStarter{
    .Speed = 1, .Control = 1, .ItemDraw = 1, .Bounciness = 3, .Breakability = 1, .Glitches = 1, .Lives = 2};

// One of the seven attributes: its field, its cache (registered as "Cache" + name) and the character value
// that adds to it.
template <class V>
struct Attribute {
  const char* name;
  V PlayerStats::*value;
  V PlayerStats::*cache;
  V CharacterValues::*added;
};

// The seven, in their order; every step that takes them all walks this.
constexpr std::tuple kAttributes{
    Attribute<float>{"Speed", &PlayerStats::Speed, &PlayerStats::CacheSpeed, &CharacterValues::Speed},
    Attribute<float>{"Control", &PlayerStats::Control, &PlayerStats::CacheControl, &CharacterValues::Control},
    Attribute<float>{"ItemDraw", &PlayerStats::ItemDraw, &PlayerStats::CacheItemDraw,
                     &CharacterValues::ItemDraw},
    Attribute<int>{"Bounciness", &PlayerStats::Bounciness, &PlayerStats::CacheBounciness,
                   &CharacterValues::Bounciness},
    Attribute<int>{"Breakability", &PlayerStats::Breakability, &PlayerStats::CacheBreakability,
                   &CharacterValues::Breakability},
    Attribute<int>{"Glitches", &PlayerStats::Glitches, &PlayerStats::CacheGlitches,
                   &CharacterValues::Glitches},
    Attribute<int>{"Lives", &PlayerStats::Lives, &PlayerStats::CacheLives, &CharacterValues::Lives},
};

template <class F>
void forEachAttribute(F&& f) {
  std::apply([&](const auto&... a) { (f(a), ...); }, kAttributes);
}

// Counts stop at the largest int instead of wrapping round.
float plus(float a, float b) {
  return a + b;
}
int plus(int a, int b) {
  return saturatingAdd(a, b);
}

// Any type other than 1 or 2 gets the sphere's controller, so there is always a path to return.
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
  // Looked up once here; ApplyProgression depends on it having been found.
  save = engine().findFirst<ProgressionSave>(true);
}

// The order matters: the zone is sized from the finished ItemDraw sum, and the cache must come
// last to hold every bonus.
void PlayerStats::ApplyStart() {
  ApplyCharacterChoices();
  ApplyProgression();
  ApplyItemDraw();
  CacheStats();
}

void PlayerStats::add(const CharacterValues& values) {
  forEachAttribute([&](const auto& a) { this->*a.value = plus(this->*a.value, values.*a.added); });
}

void PlayerStats::ApplyCharacterChoices() {
  const CharacterChoices& chosen = CharacterChoices::of(engine());
  add(chosen.FirstTime ? static_cast<const CharacterValues&>(chosen) : kStarter);

  for (auto& s : Shapes)
    if (s) s->setActive(false);
  for (auto& h : Highlights)
    if (h) h->setActive(false);
  const int type = chosen.ShapeType;
  const Ref<Object>* shape = itemOf(*this, Shapes, type, "Shapes");
  const Ref<Object>* highlight = itemOf(*this, Highlights, type, "Highlights");
  if (shape && *shape) (*shape)->setActive(true);
  if (highlight && *highlight) (*highlight)->setActive(true);
  ShapeRend = shape && *shape ? (*shape)->getComponent<MeshRenderer>() : nullptr;
  HighlightRend = highlight && *highlight ? (*highlight)->getComponent<MeshRenderer>() : nullptr;
  if (ShapeRend)
    if (const MaterialPtr* m = itemOf(*this, PlayerMats, chosen.ShapeIndex, "PlayerMats"))
      ShapeRend->setMaterial(*m);
  if (HighlightRend)
    if (const MaterialPtr* m = itemOf(*this, HighlightMats, chosen.HighlightIndex, "HighlightMats"))
      HighlightRend->setMaterial(*m);

  if (Animator* a = object().getComponent<Animator>()) a->setController(controllerPathFor(type));
}

void PlayerStats::ApplyProgression() {
  if (!save) return;
  // One level adds one; Rockets is the shop's name for glitches.
  add(CharacterValues{.Speed = float(save->Speed),
                      .Control = float(save->Control),
                      .ItemDraw = float(save->ItemDraw),
                      .Bounciness = save->Bounciness,
                      .Breakability = save->Breakability,
                      .Glitches = save->Rockets,
                      .Lives = save->Lives});
}

void PlayerStats::ApplyItemDraw() {
  bf::ItemDraw* zone = object().findInSubtree<bf::ItemDraw>(true);
  Player* p = object().getComponent<Player>();
  if (zone && p) zone->ChangeSize(*p);
}

void PlayerStats::CacheStats() {
  forEachAttribute([&](const auto& a) { this->*a.cache = this->*a.value; });
}

void PlayerStats::ResetStats() {
  ScoreMult = 0;
  Shields = 0;
  // Lives spent in earlier deaths stay spent.
  const int lives = Lives;
  forEachAttribute([&](const auto& a) { this->*a.value = this->*a.cache; });
  Lives = lives;
}

// Unlike itemOf, this returns nullptr for a bad type without logging, so callers must test the
// result.
MeshRenderer* PlayerStats::shapeRendererAt(int shapeType) const {
  if (shapeType < 0 || size_t(shapeType) >= Shapes.size() || !Shapes[size_t(shapeType)]) return nullptr;
  return Shapes[size_t(shapeType)]->getComponent<MeshRenderer>();
}

void PlayerStats::describe(Describe<PlayerStats>& d) {
  d.field("ScoreMult", &PlayerStats::ScoreMult).field("Shields", &PlayerStats::Shields);
  forEachAttribute([&](const auto& a) { d.field(a.name, a.value); });
  forEachAttribute([&](const auto& a) { d.field(std::string("Cache") + a.name, a.cache); });
  d.field("Shapes", &PlayerStats::Shapes)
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

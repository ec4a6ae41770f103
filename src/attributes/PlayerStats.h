// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's live attributes for the run, on the player's own object. At the start of a run ApplyStart adds
// the chosen character's values (or the starter bonus when none has been chosen) and the shop's upgrade
// levels to the scene's values, shows the chosen shape with its materials and animation controller, sizes the
// pick-up zone, and caches the result so that a respawn can restore it. Every step adds to what is there:
// ApplyStart runs once per run.
//
// Shape types: 0 sphere, 1 capsule, 2 cube; they index Shapes and Highlights.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"

namespace bf {

class MeshRenderer;
class ProgressionSave;
struct CharacterValues;

class PlayerStats : public Component {
 public:
  float ScoreMult = 0;  // score multiplier bonus: an award is the whole part of ScoreMult + 1
  int Shields = 0;
  float Speed = 0;       // MaxSpeed of the player is Speed + 10
  float Control = 0;     // steering strength
  float ItemDraw = 0;    // the pick-up zone's radius grows by ItemDraw × 0.2
  int Bounciness = 0;    // bounces left
  int Breakability = 0;  // breaks left
  int Glitches = 0;      // glitches left
  int Lives = 0;         // lives left
  float CacheSpeed = 0, CacheControl = 0, CacheItemDraw = 0;
  int CacheBounciness = 0, CacheBreakability = 0, CacheGlitches = 0, CacheLives = 0;
  std::vector<Ref<Object>> Shapes;         // the three shape objects, by shape type
  std::vector<Ref<Object>> Highlights;     // the highlight object of each shape, by shape type
  std::vector<MaterialPtr> PlayerMats;     // by ShapeIndex of the character choice
  std::vector<MaterialPtr> HighlightMats;  // by HighlightIndex of the character choice

  void ApplyStart();
  void ApplyCharacterChoices();
  void ApplyProgression();
  void ApplyItemDraw();
  void CacheStats();
  // The run-start attributes back after a death; Lives keeps its value, ScoreMult and Shields go to 0.
  void ResetStats();

  // The renderer on the shape object of `shapeType`, or nullptr.
  MeshRenderer* shapeRendererAt(int shapeType) const;

  void onCreate() override;
  static void describe(Describe<PlayerStats>& d);

 private:
  // Each value onto its attribute.
  void add(const CharacterValues& values);

  Ref<ProgressionSave> save;
  Ref<MeshRenderer> ShapeRend;
  Ref<MeshRenderer> HighlightRend;
};

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// In the play scene: another run on the same course falling beside the player, as it fell at the same moment
// of its run: its shape and character's colours, its trail, a flicker while it glitches, its name and points
// beside it; translucent (the options' ghost visibility), behind the player's plane, with no collider and no
// body, so that the run plays exactly as it would without it. When its run is over it goes, leaving a small
// marker where it died.
//
// Two in the scene: slot 0 races your own run (the course being retried, or your best of the day in a daily
// run), slot 1 the day's leader, downloaded when the game plays online. A replay being watched races none,
// and neither does a run with the ghost switched off in the options. A ghost of another course, of an old
// format or damaged is refused with a warning naming it, and the run goes on without it.
//
// Its track is played in an engine of its own (GhostTrack.h), kFramesPerFrame frames of it a frame, far
// ahead of the run; anything that needs it further on at once (a split) catches it up first.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "run/GhostChoice.h"
#include "run/GhostTrack.h"

namespace bf {

class MeshRenderer;
class Text;
class Trail;

class Ghost;

// The engine's ghosts, each listed as it is made (engine.statics<Ghosts>()): what looks for them as a
// checkpoint is passed reads this rather than searching every object, which grows with the scene.
struct Ghosts {
  std::vector<Ref<Ghost>> all;  // those gone read as empty
};

class Ghost : public Component {
 public:
  static constexpr size_t kFramesPerFrame = 60;

  int Slot = 0;  // 0: your own run; 1: the day's leader
  Ref<MeshRenderer> Body;
  Ref<MeshRenderer> GlitchCopy;  // shown, flickering, while the ghost glitches
  Ref<Trail> Streak;
  Ref<Object> Marker;         // where its run ended in death
  Ref<Text> Label;            // its name and points, on a canvas, kept beside it on the screen
  float Behind = 1.5f;        // world units further from the camera than the player's plane
  Vec2 LabelOffset{50, -50};  // reference pixels between the ghost's place on the screen and its label

  // Read by the driver and the tests.
  bool Racing = false;    // a ghost is loaded
  bool Finished = false;  // its run is over (the marker shows where it died, if it did)
  std::string Name;
  std::string From;
  int Points = 0;
  Vec3 Position{0};  // where it is now, on the player's plane

  // Races the recording in `file` from now on, in place of any; refused (a warning, no ghost) when it does
  // not fit this run.
  void Load(const std::string& file);
  // Races `ghost`; false, with a warning naming it, when it cannot be.
  bool race(GhostRun ghost);
  void Clear();

  // The track, played at least up to `seconds` of its run (as far as it goes); nullptr with no ghost.
  const GhostTrack* trackUntil(double seconds);
  // Game seconds since the run being played began (the moment its recording started).
  double runTime() const;

  void onCreate() override;
  void onFirstActivation() override;
  void onFrame() override;
  void onRemoved() override;
  static void describe(Describe<Ghost>& d);

 private:
  void refuse(const std::string& why);
  void show();
  void hide();
  void placeLabel(Vec3 world);
  void askLeader(const std::string& day);

  std::unique_ptr<GhostTrackBuilder> builder_;
  double runStart_ = 0;
  bool jumped_ = false;  // the last frame put it back at a checkpoint
};

}  // namespace bf

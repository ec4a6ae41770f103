// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The side panels of the heads-up display, shown in a window wide enough for them (HUDLayout): the banked
// points large, the run's own points against the best run to beat, the multiplier, the four budgets as
// numbers beside their icons, the name of the course section the player is in, and a depth ruler of one lap
// of the course with a mark at each checkpoint, the player's depth and the best depth reached.
//
// The values come from the HUD, whose Set operations pass each one on, so the panels stay as passive as the
// HUD. Only the ruler and the section's name follow the player from frame to frame, as a camera does; they
// do so whatever the layout (the component sits on the display itself, not on a panel), so that the deepest
// point of a run played in a tall window counts too. The
// best run and the best depth are the lifetime statistics' (LifetimeStats), read as the panels first show;
// the depth the player reaches is kept there at each death and when the run is left.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Signal.h"

namespace bf {

class BudgetMeter;
class LevelManager;
class Player;
class Text;

class HUDPanels : public Component {
 public:
  Ref<Text> Points;
  Ref<Text> RunPoints;  // this run's points
  Ref<Text> Best;       // the best run's points; marked when this run beats it
  Ref<Text> Multiplier;
  Ref<Text> Section;
  Ref<BudgetMeter> Lives, Bounces, Breaks, Glitches;
  Ref<Object> Ruler;                         // the ruler's bar: the marks are placed down its height
  std::vector<Ref<Object>> CheckpointMarks;  // one for each checkpoint of a lap, in the course's order
  Ref<Object> PlayerMark, BestMark;
  Ref<Text> Depth;
  Ref<Text> BestDepthLabel;               // the deepest point ever: the best before this run, or this run's
  std::vector<std::string> SectionNames;  // shown for the level manager's course sections, in its order
  Color BeatenColor{1.0f, 0.85f, 0.2f,
                    1.0f};  // of the best run's and depth's labels once this run beats them
  float LapDepth = 1000;    // world units the ruler spans; it grows to the deepest checkpoint seen
  // Read only: the best run and the best depth before this run, and the deepest point of this run.
  int BestRun = 0;
  float BestDepth = 0;
  float RunDepth = 0;

  void SetScore(int ScoreValue);
  void SetScoreMult(float ScoreMult);
  void SetGlitch(int RemainingGlitches);
  void SetBounceCount(int Bounces);
  void SetBreakCount(int Breaks);
  void SetLifeCount(int LifeCount);

  void onCreate() override;
  void onFirstActivation() override;
  void onFrame() override;
  static void describe(Describe<HUDPanels>& d);

 private:
  void keepDepth();
  void placeMark(Object& mark, float depth);
  float depthOf(float y) const;
  Ref<Player> player;
  Ref<LevelManager> levels;
  std::map<size_t, float> checkpointDepths_;  // by place in the lap, as seen while their section was loaded
  std::vector<ScopedConnection> events_;
  bool statsRead_ = false;
  int shownDepth_ = -1, shownDeepest_ = -1;
  std::string shownSection_;
  Color bestColor_{1}, bestDepthColor_{1};
};

}  // namespace bf

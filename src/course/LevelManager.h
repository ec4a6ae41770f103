// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the course: three course sections (scenes of their own) loaded one after another beside the play scene
// and unloaded behind the player. curLevel counts the sections loaded in this lap (0 to 3) and is also the
// entry of `scenes` to load next; it wraps from 3 to 0 at the next load, which is how the course loops.
//
// Passing a checkpoint hands the player over (`player`); the unload switches the music to clip curLevel of
// the player's music player, lists the power-ups of the loaded scenes afresh in the player's PowerUpManager
// and shows "TransistionCanvas", which hides itself again.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Player;

class LevelManager : public Component {
 public:
  static constexpr int kSections = 3;

  std::vector<std::string> scenes;  // the course sections in the order the player meets them; entries 0 to 2
  Ref<Player> player;               // the player of the latest checkpoint passed; empty until then

  // An additive load of section curLevel (after wrapping 3 to 0); curLevel goes up by one.
  void LoadNextLevel();
  // Unloads the section before the latest loaded one (section 2 when curLevel is 1: the last lap's), switches
  // the music to clip curLevel and shows the transition canvas.
  void UnloadLastLevel();
  // Sets curLevel to 0 (for a scene binding).
  void Loop();

  int level() const { return curLevel; }

  void onCreate() override;
  static void describe(Describe<LevelManager>& d);

 private:
  // The entry of `scenes` at `index`, or an error line and nullptr when the list is too short.
  const std::string* sceneAt(int index) const;

  int curLevel = 0;
  Ref<Object> transition;
};

}  // namespace bf

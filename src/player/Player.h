// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player shape: the hub of the game. It finds every component the player logic talks to on creation, owns
// its state machine, controls, contact handler and points counter, and changes state only through
// EnterNewState (0 Idle, 1 Falling, 2 Pause, 3 Dead, 4 Flying, 5 Stunned, 6 Cinematic).
//
// Scene objects it expects: "GameManagers" with children "SFXManager" and "MusicManager" (each a
// SoundManager), "PauseCanvas", and one each of HUD, PlayUIManager, PowerUpManager, ProgressionSave and
// TimeManager; on the player or its children an AnimManager, an Animator, a PointLight and a Trail;
// PlayerStats and the physics body on its own object. A collaborator missing from the scene gets one warning
// line on creation and its uses do nothing after that.
//
// The player's body in the play scene (assets/templates/Player.json): mass 1, drag 0.1 per second, and a
// sphere collider of radius 0.5 with bounciness 0.75 (walls have 0.6, so a bounce keeps about two thirds of
// the speed into the wall). With one unit of mass the flight's force of 100 lifts the shape at up to MaxSpeed
// for most of its 0.9 s, some nine or ten units, the launch impulse of 10 throws it down at once, and the
// steering force of 12 crosses the shaft in about a second.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "player/KeyLatch.h"
#include "player/LifeTally.h"
#include "player/StateNames.h"

namespace bf {

class Achievements;
class RunEvents;
class AnimManager;
class Animator;
class Body;
class Bounce;
class CheckpointManager;
class Collider;
class Controller;
class HUD;
class Leaderboards;
class PlayerStateMachine;
class PlayerStats;
class PlayUIManager;
class PointLight;
class PointsSystem;
class PowerUpManager;
class ProgressionSave;
class SoundManager;
class TimeManager;
class Trail;

class Player : public Component {
 public:
  Player();
  ~Player() override;

  std::string curState;   // name string of the current state, copied at the end of every EnterNewState
  std::string lastState;  // name string of the state current when the latest EnterNewState began
  int CheckPoint = 0;     // last checkpoint passed, numbered from 1; 0 for none
  bool isInvulnerable = false;
  bool hasInvulnerablePU = false;
  bool hasLooped = false;
  float MaxSpeed = 0;     // cap on the length of the velocity, units per second
  int BrokenObjects = 0;  // breakables broken in this run
  LifeTally tally;        // this life's figures for the lifetime statistics

  Ref<Achievements> achievements;
  Ref<AnimManager> AnimMan;
  Ref<Animator> Anim;
  // Set by the course's CheckpointManager on its creation; empty in a scene without a course.
  Ref<CheckpointManager> checkpointManager;
  std::unique_ptr<Controller> controller;
  Ref<Object> pauseMenu;
  Ref<Object> Manangers;
  Ref<HUD> hUD;
  Ref<Leaderboards> leaderboards;
  Ref<PointLight> pLight;
  Ref<PlayerStats> stats;
  Ref<PlayUIManager> UIMan;
  Ref<PowerUpManager> PUManager;
  Ref<ProgressionSave> save;
  Ref<SoundManager> SFXMan;
  Ref<SoundManager> MusicMan;
  Ref<TimeManager> timeManager;
  Ref<Trail> trail;
  Vec3 StartingPoint{0};
  std::unique_ptr<PointsSystem> points;

  // Switches to state `s`; a number outside 0 to 6 logs an error and keeps the current state.
  void EnterNewState(int s);
  // Effect slot 0 (shield) on exactly while Shields >= 1, slot 5 (invulnerability) while hasInvulnerablePU.
  void SetAnimations();

  void onCreate() override;
  void onFirstActivation() override;
  void onPhysicsStep() override;
  void onFrame() override;
  void onContact(const Contact& contact) override;
  void onRemoved() override;

  // The engine's run events (RunEvents.h). The run is under way from the player's first activation until
  // endRun(), which the Dead state calls as the last death's wait is over and which raises `ended` (each
  // time: the debug panel can bring a player back); a player that goes with its run under way raises `left`.
  RunEvents& runEvents();
  void endRun();

  // The keyboard as the states read it in their physics steps: each key edge reaches exactly one step, also
  // from a frame that ran none or several (KeyLatch).
  // `action` is one of GameActions.h.
  bool keyDown(std::string_view action) const;
  bool keyUp(std::string_view action) const;
  bool keyHeld(std::string_view action) const;

  PlayerStateMachine& getStateMachine() { return *stateMachine; }
  Bounce& getBounce() { return *bounce; }

  // The physics of the player's own object, for the states and the controls. Null when missing.
  Body* body() const;
  Collider* collider() const;
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  void setGravity(bool on);
  void addForce(Vec3 f);
  void addImpulse(Vec3 i);
  // Scales the velocity down to length MaxSpeed when it is longer, keeping its direction.
  void capVelocity();
  // The positions of the course's checkpoints, in order; nullopt for one whose section is unloaded. A scene
  // without a checkpoint manager (the practice shaft) has none.
  std::vector<std::optional<Vec3>> checkpointPositions() const;

  // Guarded uses of the collaborators: each does nothing when the collaborator is missing.
  void playEffect(int clip);
  void playMusic(int clip);
  void animTrigger(const std::string& name);
  void animBool(const std::string& name, bool value);
  void setTrailEnabled(bool on);

  static void describe(Describe<Player>& d);

 private:
  void warnMissing(const std::string& what) const;
  // The owned plain objects' values as fields "points", "controller" and "bounce" for the scenario driver and
  // the inspector; setting one copies its numbers (and for the bounce, its last wall) into the player's own.
  PointsSystem pointsValues() const;
  void setPointsValues(const PointsSystem& p);
  Controller controllerValues() const;
  void setControllerValues(const Controller& c);
  Bounce bounceValues() const;
  void setBounceValues(const Bounce& b);

  std::unique_ptr<PlayerStateMachine> stateMachine;
  std::unique_ptr<Bounce> bounce;
  KeyLatch keys_;
  bool wasAway_ = false;
  bool runUnderWay_ = false;
  Ref<Body> body_;
  Ref<Collider> collider_;
};

}  // namespace bf

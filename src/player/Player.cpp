// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/Player.h"

#include <glm/geometric.hpp>

#include "attributes/AnimManager.h"
#include "attributes/PlayerStats.h"
#include "attributes/PointsSystem.h"
#include "attributes/SoundManager.h"
#include "attributes/TimeManager.h"
#include "course/Checkpoint.h"
#include "course/CheckpointManager.h"
#include "course/PowerUpManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PointLight.h"
#include "platform/render/Trail.h"
#include "player/Bounce.h"
#include "player/Controller.h"
#include "player/Feedback.h"
#include "player/PlayerCinematic_State.h"
#include "player/PlayerDead_State.h"
#include "player/PlayerFalling_State.h"
#include "player/PlayerFlying_State.h"
#include "player/PlayerIdle_State.h"
#include "player/PlayerPause_State.h"
#include "player/PlayerStateMachine.h"
#include "player/PlayerStunned_State.h"
#include "player/RunEvents.h"
#include "progression/CharacterChoices.h"
#include "progression/ProgressionSave.h"
#include "screens/HUD.h"
#include "screens/PlayUIManager.h"
#include "services/Achievements.h"
#include "services/Leaderboards.h"

namespace bf {

Player::Player() : stateMachine(std::make_unique<PlayerStateMachine>()), bounce(std::make_unique<Bounce>()) {}

// Defined here, where the included headers give the complete types that unique_ptr needs to delete
// its objects.
Player::~Player() = default;

void Player::warnMissing(const std::string& what) const {
  engine().log().warning("[player] \"" + object().path() + "\" found no " + what +
                         "; its uses will do nothing");
}

void Player::onCreate() {
  controller = std::make_unique<Controller>();
  controller->player = this;

  Engine& e = engine();
  achievements = e.findFirst<Achievements>(true);
  AnimMan = object().findInSubtree<AnimManager>(true);
  Anim = object().findInSubtree<Animator>(true);
  Manangers = e.findByName("GameManagers");
  hUD = e.findFirst<HUD>(true);
  leaderboards = e.findFirst<Leaderboards>(true);
  pauseMenu = e.findByName("PauseCanvas");
  pLight = object().findInSubtree<PointLight>(true);
  save = e.findFirst<ProgressionSave>(true);
  stats = object().getComponent<PlayerStats>();
  PUManager = e.findFirst<PowerUpManager>(true);
  if (Manangers) {
    if (Object* sfx = Manangers->child("SFXManager")) SFXMan = sfx->getComponent<SoundManager>();
    if (Object* music = Manangers->child("MusicManager")) MusicMan = music->getComponent<SoundManager>();
  }
  timeManager = e.findFirst<TimeManager>(true);
  trail = object().findInSubtree<Trail>(true);
  UIMan = e.findFirst<PlayUIManager>(true);
  points = std::make_unique<PointsSystem>();

  body_ = object().getComponent<Body>();
  collider_ = object().getComponent<Collider>();

  if (!AnimMan) warnMissing("AnimManager on itself or its children");
  if (!Anim) warnMissing("Animator on itself or its children");
  if (!Manangers) warnMissing("object \"GameManagers\"");
  if (!hUD) warnMissing("HUD in the scene");
  if (!pauseMenu) warnMissing("active object \"PauseCanvas\"");
  if (!pLight) warnMissing("PointLight on itself or its children");
  if (!save) warnMissing("ProgressionSave in the scene");
  if (!stats) warnMissing("PlayerStats on its own object");
  if (!PUManager) warnMissing("PowerUpManager in the scene");
  if (!SFXMan) warnMissing("SoundManager on \"GameManagers/SFXManager\"");
  if (!MusicMan) warnMissing("SoundManager on \"GameManagers/MusicManager\"");
  if (!timeManager) warnMissing("TimeManager in the scene");
  if (!trail) warnMissing("Trail on itself or its children");
  if (!UIMan) warnMissing("PlayUIManager in the scene");
  if (!body_) warnMissing("Body on its own object");
  if (!collider_) warnMissing("Collider on its own object");
}

void Player::onFirstActivation() {
  if (save) save->LoadGame();
  if (pauseMenu) pauseMenu->setActive(false);
  // The light takes the colour the chosen shape's object has in the scene, before the character's own
  // material is put on it below.
  if (pLight && stats)
    if (MeshRenderer* shape = stats->shapeRendererAt(CharacterChoices::of(engine()).ShapeType))
      pLight->color = shape->color();
  bounce->SetUp(*this);
  points->SetY(*this);
  if (stats) {
    stats->ApplyStart();
    MaxSpeed = stats->Speed + 10;
  }
  if (hUD) hUD->StartAll();
  EnterNewState(kCinematic);
  SetAnimations();
  StartingPoint = object().position();
  playMusic(1);
  runUnderWay_ = true;
  runEvents().started.emit(*this);
}

void Player::onRemoved() {
  if (!runUnderWay_) return;
  runUnderWay_ = false;
  runEvents().left.emit(*this);
}

std::vector<std::optional<Vec3>> Player::checkpointPositions() const {
  std::vector<std::optional<Vec3>> out;
  if (CheckpointManager* m = checkpointManager.get())
    for (const Ref<Checkpoint>& c : m->checkpointLocs)
      out.push_back(c ? std::optional<Vec3>(c->object().position()) : std::nullopt);
  return out;
}

RunEvents& Player::runEvents() {
  return engine().system<RunEvents>();
}

void Player::endRun() {
  runUnderWay_ = false;
  runEvents().ended.emit(*this);
}

// The state's work sits between beginStep and endStep, the span in which keyDown and keyUp can
// report an edge. The height is noted before the update, so it is the position this step began
// with.
void Player::onPhysicsStep() {
  keys_.beginStep(engine().input(), engine().time().frameCount());
  tally.noteHeight(object().position().y);
  stateMachine->Update();
  keys_.endStep();
}

void Player::onFrame() {
  keys_.endOfFrame(engine().input(), engine().time().frameCount());
  if (engine().time().timeScale() > 0) tally.seconds += double(engine().time().frameDelta());
  // The player looked away (another window took the keys, the window was hidden) or lost a gamepad: a run in
  // progress pauses, as Escape would, and stays paused when they come back.
  const Input& in = engine().input();
  bool away = !in.focused() || !in.visible();
  if (((away && !wasAway_) || in.gamepadUnplugged()) &&
      (curState == kIdleName || curState == kFallingName || curState == kStunnedName))
    controller->Pause(false);
  wasAway_ = away;
}

bool Player::keyDown(std::string_view action) const {
  return keys_.down(engine().input().actions().find(action));
}
bool Player::keyUp(std::string_view action) const {
  return keys_.up(engine().input().actions().find(action));
}
bool Player::keyHeld(std::string_view action) const {
  return keys_.held(engine().input(), engine().input().actions().find(action));
}

void Player::onContact(const Contact& contact) {
  if (isInvulnerable) {
    engine().log().info("Player is Invulnerable");
    return;
  }
  if (!contact.otherObject) return;
  int budgets = stats ? stats->Bounciness + stats->Breakability : 0;
  std::string before = curState;
  bounce->OnContact(*contact.otherObject);
  if (stats && stats->Bounciness + stats->Breakability < budgets)
    feedback::contact(engine(), contact.point, contact.normal, contact.otherObject);
  // A contact with the budgets spent: the stun is a hit (a death answers for itself as it begins).
  if (curState == kStunnedName && before != kStunnedName) feedback::hurt(engine(), object().position());
}

namespace {

// Builds a new object on each call, even for the state that is already current, so timers start
// afresh. An unknown number gives nullptr, which EnterNewState reports.
std::shared_ptr<IState> makeState(int s, Player& p) {
  switch (s) {
    case kIdle:
      return std::make_shared<PlayerIdle_State>(p);
    case kFalling:
      return std::make_shared<PlayerFalling_State>(p);
    case kPause:
      return std::make_shared<PlayerPause_State>(p);
    case kDead:
      return std::make_shared<PlayerDead_State>(p);
    case kFlying:
      return std::make_shared<PlayerFlying_State>(p);
    case kStunned:
      return std::make_shared<PlayerStunned_State>(p);
    case kCinematic:
      return std::make_shared<PlayerCinematic_State>(p);
    default:
      return nullptr;
  }
}

}  // namespace

// The route by which the player changes state. It notes the current name, builds the new state and
// hands it to the machine. Controller::Pause depends on lastState being the state left just
// before, for example Falling when Pause is entered.
void Player::EnterNewState(int s) {
  lastState = stateMachine->curState;
  std::shared_ptr<IState> next = makeState(s, *this);
  if (!next) {
    engine().log().error("EnterNewState() does not contain case");
    curState = stateMachine->curState;
    return;
  }
  stateMachine->ChangeState(std::move(next));
  // Copied from the machine instead of derived from s, so the field matches what the machine holds
  // once the change is done.
  curState = stateMachine->curState;
}

// Brings the shield and power-up displays in line with the current values; call it again after
// either changes. Without stats the shield counts as off.
void Player::SetAnimations() {
  if (!AnimMan) return;
  AnimMan->SetOn(0, stats && stats->Shields >= 1);
  AnimMan->SetOn(5, hasInvulnerablePU);
}

// ---------------------------------------------------------------- physics of the player's own object

Body* Player::body() const {
  return body_.get();
}
Collider* Player::collider() const {
  return collider_.get();
}

// Without a Body this is zero, so callers can do arithmetic on the result without a check of their
// own.
Vec3 Player::velocity() const {
  return body_ ? body_->velocity() : Vec3(0);
}

void Player::setVelocity(Vec3 v) {
  if (body_) body_->setVelocity(v);
}

void Player::setGravity(bool on) {
  if (body_) body_->useGravity = on;
}

void Player::addForce(Vec3 f) {
  if (body_) body_->addForce(f);
}

void Player::addImpulse(Vec3 i) {
  if (body_) body_->addImpulse(i);
}

void Player::capVelocity() {
  Vec3 v = velocity();
  float length = glm::length(v);
  // Scales the whole vector, which keeps its direction. With MaxSpeed 30, a velocity of (30, -40,
  // 0) has length 50 and becomes (18, -24, 0). The test against 0 prevents a division by zero,
  // which a negative MaxSpeed would otherwise allow for a player at rest.
  if (length > MaxSpeed && length > 0) setVelocity(v * (MaxSpeed / length));
}

// ---------------------------------------------------------------- guarded collaborators

void Player::playEffect(int clip) {
  if (SFXMan) SFXMan->PlayClip(clip);
}

void Player::playMusic(int clip) {
  if (MusicMan) MusicMan->PlayMusic(clip);
}

void Player::animTrigger(const std::string& name) {
  if (Anim) Anim->FireTrigger(name);
}

void Player::animBool(const std::string& name, bool value) {
  if (Anim) Anim->SetBoolParameter(name, value);
}

void Player::setTrailEnabled(bool on) {
  if (trail) trail->setEnabled(on);
}

// ---------------------------------------------------------------- registration

PointsSystem Player::pointsValues() const {
  // points is made in onCreate; before that, default values stand in.
  return points ? *points : PointsSystem();
}

void Player::setPointsValues(const PointsSystem& p) {
  // Copies into the existing object instead of replacing it, so pointers to it stay valid.
  if (points) points->copyCountersFrom(p);
}

Controller Player::controllerValues() const {
  return controller ? *controller : Controller();
}

// Takes over the four numbers alone. The player reference in c is ignored, because a whole
// assignment could leave the controller pointing at no player or at another one.
void Player::setControllerValues(const Controller& c) {
  if (!controller) return;
  controller->control = c.control;
  controller->controlMult = c.controlMult;
  controller->power = c.power;
  controller->powerMult = c.powerMult;
}

Bounce Player::bounceValues() const {
  // Needs no check, since bounce is made in the constructor.
  return *bounce;
}

void Player::setBounceValues(const Bounce& b) {
  // Only the last wall is restored, matching what the codec saves; the player reference from SetUp
  // stays.
  bounce->lastHitObject = b.lastHitObject;
}

void Player::describe(Describe<Player>& d) {
  d.field("curState", &Player::curState)
      .field("lastState", &Player::lastState)
      .field("CheckPoint", &Player::CheckPoint)
      .field("isInvulnerable", &Player::isInvulnerable)
      .field("hasInvulnerablePU", &Player::hasInvulnerablePU)
      .field("hasLooped", &Player::hasLooped)
      .field("MaxSpeed", &Player::MaxSpeed)
      .field("BrokenObjects", &Player::BrokenObjects)
      .field("achievements", &Player::achievements)
      .field("AnimMan", &Player::AnimMan)
      .field("Anim", &Player::Anim)
      .field("pauseMenu", &Player::pauseMenu)
      .field("Manangers", &Player::Manangers)
      .field("hUD", &Player::hUD)
      .field("leaderboards", &Player::leaderboards)
      .field("pLight", &Player::pLight)
      .field("stats", &Player::stats)
      .field("PUManager", &Player::PUManager)
      .field("save", &Player::save)
      .field("SFXMan", &Player::SFXMan)
      .field("MusicMan", &Player::MusicMan)
      .field("timeManager", &Player::timeManager)
      .field("trail", &Player::trail)
      .field("UIMan", &Player::UIMan)
      .field("StartingPoint", &Player::StartingPoint)
      .property("points", &Player::pointsValues, &Player::setPointsValues)
      .property("controller", &Player::controllerValues, &Player::setControllerValues)
      .property("bounce", &Player::bounceValues, &Player::setBounceValues);
  d.op("EnterNewState", &Player::EnterNewState).op("SetAnimations", &Player::SetAnimations);
  // The getter yields null until onCreate has made the points.
  d.part<PointsSystem>("PointsSystem", [](Player& p) { return p.points.get(); })
      .op("Add", &PointsSystem::Add)
      .op("Lose", &PointsSystem::Lose);
}

BF_COMPONENT(Player)

}  // namespace bf

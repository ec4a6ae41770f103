// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/Ghost.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <filesystem>
#include <span>

#include "platform/core/Engine.h"
#include "platform/core/InputReplay.h"
#include "platform/core/Translation.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Trail.h"
#include "platform/services/OnlineGameServices.h"
#include "platform/services/ServicesSystem.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "run/DailyRun.h"

namespace bf {

namespace {

// How see-through each visibility level draws the ghost (its alpha), by GhostVisibility.
constexpr float kAlpha[] = {0.18f, 0.35f, 0.6f};
// A ghost moving further than this in one frame was put back at a checkpoint: its trail starts afresh.
constexpr float kJump = 3;

Color withAlpha(Color c, float a) {
  c.a = a;
  return c;
}

void paint(MeshRenderer* r, Color color, Color emission, float alpha) {
  if (!r) return;
  Material& m = r->material();
  m.color = withAlpha(color, alpha);
  m.emission = emission;
  m.emissionIntensity = alpha;
}

}  // namespace

double Ghost::runTime() const {
  return engine().time().time() - runStart_;
}

void Ghost::onFirstActivation() {
  hide();
  if (Streak && Streak->material) Streak->material = std::make_shared<Material>(*Streak->material);
  auto& replay = engine().system<InputReplay>();
  // A run watched again races nothing: only a run being played (and so recorded) has a ghost.
  if (!replay.recording() || !engine().app().options().ghost) return;
  GhostChoice& choice = engine().system<GhostChoice>();
  DailyRun* daily = engine().findSystem<DailyRun>();
  const std::string day = daily ? daily->dayKey() : std::string();
  if (Slot == 0) {
    if (const GhostRun* retried = choice.retried()) {
      race(*retried);
    } else if (!day.empty()) {
      const std::string best = GhostChoice::dailyBestPath(engine(), day);
      std::error_code ec;
      if (std::filesystem::exists(best, ec)) {
        auto rec = readRecordingFile(best);
        if (!rec) return refuse(rec.error());
        race({tr("YOUR BEST"), best, std::move(rec.value())});
      }
    }
  } else if (Slot == 1 && !day.empty() && !choice.retried()) {
    if (const GhostRun* leader = choice.leader(day))
      race(*leader);
    else
      askLeader(day);
  }
}

void Ghost::askLeader(const std::string& day) {
  GhostChoice& choice = engine().system<GhostChoice>();
  OnlineGameServices* online = engine().system<ServicesSystem>().online();
  if (!online || choice.leaderAsked(day)) return;
  choice.askLeader(day);
  const std::string board = "daily/" + day;
  Engine& e = engine();
  Ref<Ghost> self;
  self = this;
  online->fetchLeader(board, [&e, self, day, board](const OnlineGameServices::BoardRun& r) {
    if (!r.error.empty()) {
      // Asked again as the next daily run starts: the board may have a leader by then.
      e.system<GhostChoice>().askLeader("");
      e.log().info("[ghost] no leader to race today: " + r.error);
      return;
    }
    const std::string from = "run " + std::to_string(r.run) + " of the board " + board;
    auto rec = decodeRecording(std::span(reinterpret_cast<const uint8_t*>(r.replay.data()), r.replay.size()));
    if (!rec) {
      e.log().warning("[ghost] the day's leader (" + from + ") cannot be raced: " + rec.error());
      return;
    }
    GhostRun leader{r.player, from, std::move(rec.value())};
    e.system<GhostChoice>().setLeader(day, leader);
    if (Ghost* g = self.get()) g->race(std::move(leader));
  });
}

void Ghost::Load(const std::string& file) {
  auto rec = readRecordingFile(file);
  if (!rec) return refuse(rec.error());
  race({tr("YOU"), file, std::move(rec.value())});
}

bool Ghost::race(GhostRun ghost) {
  Clear();
  auto& replay = engine().system<InputReplay>();
  if (!replay.recording()) {
    refuse(ghost.from + " cannot be raced: no run is being played");
    return false;
  }
  if (Status fits = fitsCourse(ghost.run, replay.current()); !fits) {
    refuse(ghost.from + " cannot be raced: " + fits.error());
    return false;
  }
  auto builder = GhostTrackBuilder::start(engine(), ghost.run);
  if (!builder) {
    refuse(ghost.from + " cannot be raced: " + builder.error());
    return false;
  }
  builder_ = std::move(*builder);
  runStart_ = replay.current().clock.time;
  Racing = true;
  Name = ghost.name;
  From = ghost.from;
  engine().log().info("[ghost] racing " + Name + " (" + From + ")");
  return true;
}

void Ghost::refuse(const std::string& why) {
  engine().log().warning("[ghost] " + why + "; the run goes on without this ghost");
}

void Ghost::Clear() {
  builder_.reset();
  Racing = Finished = false;
  Name.clear();
  From.clear();
  Points = 0;
  hide();
}

const GhostTrack* Ghost::trackUntil(double seconds) {
  if (!builder_) return nullptr;
  while (!builder_->done() && builder_->track().endTime() < seconds) builder_->advance(kFramesPerFrame);
  return &builder_->track();
}

void Ghost::hide() {
  for (Object* o : {Body ? &Body->object() : nullptr, GlitchCopy ? &GlitchCopy->object() : nullptr,
                    Streak ? &Streak->object() : nullptr, Marker.get(), Label ? &Label->object() : nullptr})
    if (o) o->setActive(false);
}

void Ghost::onFrame() {
  if (!builder_) return;
  builder_->advance(kFramesPerFrame);
  const GhostTrack& track = builder_->track();
  const double t = runTime();
  const std::optional<GhostSample> s = track.at(t);
  if (!s) return hide();
  const Vec3 before = object().position() + Vec3(0, 0, Behind);
  Position = s->position;
  Points = s->points;
  object().setPosition(s->position - Vec3(0, 0, Behind));
  Finished = builder_->done() && t >= track.endTime();

  const float alpha = kAlpha[int(engine().app().options().ghostVisibility)];
  const GhostLook& look = track.look;
  const bool alive = !Finished && !s->dead;
  if (Body) {
    Body->object().setActive(alive);
    Body->mesh = look.mesh;
    paint(Body.get(), look.color, look.emission, alpha);
  }
  if (GlitchCopy) {
    // The glitch as the player shows it: a torn copy beside the shape, on and off every few frames.
    GlitchCopy->object().setActive(alive && s->glitching && engine().time().frameCount() / 3 % 2 == 0);
    GlitchCopy->mesh = look.mesh;
    Material& m = GlitchCopy->material();
    m.color.a = alpha;
    m.emissionIntensity = 2 * alpha;
  }
  if (Streak) {
    const bool jumped = glm::length(before - s->position) > kJump;
    Streak->object().setActive(alive);
    if (jumped) Streak->Clear();
    if (Streak->material) Streak->material->color = withAlpha(look.trail, alpha);
  }
  if (Marker) {
    // Where it died: shown through its death's wait, and for good where its run ended.
    Marker->setActive(s->dead || (Finished && track.ended));
    paint(Marker->getComponent<MeshRenderer>(), look.color, look.emission, std::min(1.0f, alpha + 0.3f));
  }
  if (Label) {
    Label->object().setActive(!Finished);
    Label->SetText(std::string_view(Name + "  " + std::to_string(Points)));
    Label->color = withAlpha(look.color, std::min(1.0f, alpha + 0.5f));
    placeLabel(object().position());
  }
}

void Ghost::placeLabel(Vec3 world) {
  Camera* camera = engine().system<RenderSystem>().mainCamera();
  if (!camera) return;
  const glm::vec4 clip = camera->projectionMatrix(kReferenceScreen.x / kReferenceScreen.y) *
                         camera->viewMatrix() * glm::vec4(world, 1);
  if (clip.w <= 0) return Label->object().setActive(false);
  const Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
  // The canvas's pivot is the middle of the reference screen, y down.
  const Vec2 onScreen(ndc.x * 0.5f * kReferenceScreen.x, -ndc.y * 0.5f * kReferenceScreen.y);
  // Beside it on the side with more room, reading away from it, so that it never runs off the screen.
  const bool left = onScreen.x > 0;
  const float halfWidth = screenRectOf(Label->object()).size().x * 0.5f;
  Label->alignment = left ? TextAlign::Right : TextAlign::Left;
  const Vec2 offset((LabelOffset.x + halfWidth) * (left ? -1.0f : 1.0f), LabelOffset.y);
  Label->object().setLocalPosition(Vec3(onScreen + offset, 0));
}

void Ghost::onCreate() {
  std::vector<Ref<Ghost>>& all = engine().statics<Ghosts>().all;
  std::erase_if(all, [](const Ref<Ghost>& g) { return !g; });
  all.emplace_back(this);
}

void Ghost::onRemoved() {
  builder_.reset();
}

void Ghost::describe(Describe<Ghost>& d) {
  d.field("Slot", &Ghost::Slot)
      .field("Body", &Ghost::Body)
      .field("GlitchCopy", &Ghost::GlitchCopy)
      .field("Streak", &Ghost::Streak)
      .field("Marker", &Ghost::Marker)
      .field("Label", &Ghost::Label)
      .field("Behind", &Ghost::Behind)
      .field("LabelOffset", &Ghost::LabelOffset)
      .field("Racing", &Ghost::Racing)
      .field("Finished", &Ghost::Finished)
      .field("Name", &Ghost::Name)
      .field("From", &Ghost::From)
      .field("Points", &Ghost::Points)
      .field("Position", &Ghost::Position);
  d.op("Load", &Ghost::Load).op("Clear", &Ghost::Clear);
}

BF_COMPONENT(Ghost)

}  // namespace bf

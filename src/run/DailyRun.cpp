// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/DailyRun.h"

#include <fmt/core.h>

#include "attributes/PointsSystem.h"
#include "platform/services/ServiceStore.h"
#include "player/Player.h"
#include "player/RunEvents.h"
#include "services/LocalStore.h"

namespace bf {

DailyRun::DailyRun(Engine& engine) : engine_(engine), today_(&DailyRun::utcToday) {}

uint64_t DailyRun::seedFor(std::chrono::year_month_day day) {
  // The day's number, spread over all 64 bits: neighbouring days get unrelated seeds.
  return Random::spread(uint64_t(int64_t(std::chrono::sys_days(day).time_since_epoch().count())));
}

std::string DailyRun::keyFor(std::chrono::year_month_day day) {
  return fmt::format("{:04}-{:02}-{:02}", int(day.year()), unsigned(day.month()), unsigned(day.day()));
}

std::chrono::year_month_day DailyRun::utcToday() {
  return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

void DailyRun::startOn(std::chrono::year_month_day day) {
  day_ = day;
  active_ = true;
  seeded_ = false;
  onBoard_ = day == today_();
  engine_.log().info("[daily] daily run of " + keyFor(day_) +
                     (onBoard_ ? "" : ", an earlier day's course: practice, kept off that day's board"));
}

void DailyRun::postScore(int64_t score) {
  if (!active_ || !onBoard_) return;
  if (ServiceStore* store = localServiceStore(engine_))
    if (store->addDailyScore(keyFor(day_), score))
      engine_.log().info("[daily] " + keyFor(day_) + ": run of " + std::to_string(score) + " points");
}

namespace {
// The daily board takes the run's points as the run ends.
void listen(Engine& engine, RunEvents& events) {
  (void)events.ended.connect([&engine](Player& player) {
    if (DailyRun* daily = engine.findSystem<DailyRun>()) daily->postScore(player.points->PointsEarnedThisRun);
  });
}
}  // namespace
BF_RUN_LISTENER(&listen)

void DailyRun::frameEnd() {
  if (!engine_.sceneChangePending()) {
    seeded_ = false;
    return;
  }
  if (!active_ || seeded_) return;
  engine_.courseRandom().seed(seedFor(day_));
  seeded_ = true;
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/DailyRun.h"

#include <fmt/core.h>

#include "platform/services/ServiceStore.h"
#include "services/LocalStore.h"

namespace bf {

DailyRun::DailyRun(Engine& engine) : engine_(engine), today_(&DailyRun::utcToday) {}

uint64_t DailyRun::seedFor(std::chrono::year_month_day day) {
  // The day's number, spread over all 64 bits (splitmix64's finaliser): neighbouring days get unrelated seeds.
  uint64_t z = uint64_t(int64_t(std::chrono::sys_days(day).time_since_epoch().count())) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::string DailyRun::keyFor(std::chrono::year_month_day day) {
  return fmt::format("{:04}-{:02}-{:02}", int(day.year()), unsigned(day.month()), unsigned(day.day()));
}

std::chrono::year_month_day DailyRun::utcToday() {
  return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

void DailyRun::start() {
  day_ = today_();
  active_ = true;
  seeded_ = false;
  engine_.log().info("[daily] daily run of " + keyFor(day_));
}

void DailyRun::postScore(int64_t score) {
  if (!active_) return;
  if (ServiceStore* store = localServiceStore(engine_))
    if (store->addDailyScore(keyFor(day_), score))
      engine_.log().info("[daily] " + keyFor(day_) + ": run of " + std::to_string(score) + " points");
}

void DailyRun::frameEnd() {
  if (!engine_.sceneChangePending()) {
    seeded_ = false;
    return;
  }
  if (!active_ || seeded_) return;
  engine_.random().seed(seedFor(day_));
  seeded_ = true;
}

}  // namespace bf

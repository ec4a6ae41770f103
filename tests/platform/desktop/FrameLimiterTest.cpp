// SPDX-License-Identifier: GPL-3.0-or-later
// The frame limiter: frames start a steady period apart, a late frame does not make the next ones rush.
#include <gtest/gtest.h>

#include "platform/desktop/FrameLimiter.h"

namespace bf {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

// Runs frames that each take `work` seconds; returns when each frame started.
std::vector<double> run(FrameLimiter& limiter, const std::vector<double>& work) {
  std::vector<double> starts;
  double t = 0;
  for (double w : work) {
    starts.push_back(t);
    t += w;
    t += limiter.wait(t);
  }
  return starts;
}

TEST(FrameLimiter, FramesStartOnePeriodApart) {
  FrameLimiter limiter(60);
  auto starts = run(limiter, std::vector<double>(10, 0.004));
  // The first frame has nothing to wait for; from then on the rate holds whatever the work.
  for (size_t i = 2; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], kPeriod, 1e-9) << i;
}

TEST(FrameLimiter, ASlightlyLateFrameIsMadeUpByTheNext) {
  FrameLimiter limiter(60);
  auto starts = run(limiter, {0.001, 0.001, kPeriod * 1.5, 0.001, 0.001});
  // Frame 2 ran half a period over; frame 3 starts late but frame 4 is back on the schedule.
  EXPECT_NEAR(starts[4] - starts[1], 3 * kPeriod, 1e-9);
}

TEST(FrameLimiter, AVeryLateFrameStartsTheScheduleAfreshInsteadOfRushing) {
  FrameLimiter limiter(60);
  auto starts = run(limiter, {0.001, 0.001, 0.5, 0.001, 0.001, 0.001});
  for (size_t i = 4; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], kPeriod, 1e-9) << i;
}

TEST(FrameLimiter, NoLimitAtZeroOrBelow) {
  for (int rate : {0, -1}) {
    FrameLimiter limiter(rate);
    EXPECT_EQ(limiter.rate(), 0);
    for (double t : {0.0, 0.001, 0.002}) EXPECT_EQ(limiter.wait(t), 0.0);
  }
}

TEST(FrameLimiter, ANewRateTakesOverAtOnce) {
  FrameLimiter limiter(60);
  run(limiter, {0.001, 0.001, 0.001});
  limiter.setRate(30);
  auto starts = run(limiter, std::vector<double>(5, 0.001));
  for (size_t i = 2; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1.0 / 30.0, 1e-9) << i;
}

}  // namespace
}  // namespace bf

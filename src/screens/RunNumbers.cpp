// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/RunNumbers.h"

#include <fmt/core.h>

#include <cmath>

#include "platform/core/Translation.h"
#include "platform/ui/Text.h"
#include "run/RunFigures.h"

namespace bf {

std::string RunNumbers::clock(double seconds) {
  auto s = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
  if (s >= 3600) return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
  return fmt::format("{}:{:02}", s / 60, s % 60);
}

void RunNumbers::Show(const RunFigures& f) {
  if (Distance) Distance->SetText(trFormat("{} m", std::llround(f.distance)));
  if (Time) Time->SetText(clock(f.seconds));
  if (Breakables) Breakables->SetInt(f.breakables);
  if (Checkpoints) Checkpoints->SetInt(f.checkpoints);
  if (Best) Best->SetText(std::to_string(f.best()));
  if (NewBest) NewBest->setActive(f.newBest());
}

void RunNumbers::describe(Describe<RunNumbers>& d) {
  d.field("Distance", &RunNumbers::Distance)
      .field("Time", &RunNumbers::Time)
      .field("Breakables", &RunNumbers::Breakables)
      .field("Checkpoints", &RunNumbers::Checkpoints)
      .field("Best", &RunNumbers::Best)
      .field("NewBest", &RunNumbers::NewBest);
}

BF_COMPONENT(RunNumbers)

}  // namespace bf

/*
 * Copies the upgrade levels and point counts of a live store into a plain record, detached from
 * later changes.
 */
#include "progression/ProgressionData.h"

#include "progression/ProgressionSave.h"

namespace bf {

ProgressionData::ProgressionData(const ProgressionSave& s)
    : Speed(s.Speed),
      Control(s.Control),
      ItemDraw(s.ItemDraw),
      Bounciness(s.Bounciness),
      Breakability(s.Breakability),
      Rockets(s.Rockets),
      Lives(s.Lives),
      UpgradePoints(s.UpgradePoints),
      TotalPoints(s.TotalPoints) {}

}  // namespace bf

/*
 * Copies the choice fields of a live store into a plain record, which does not follow later
 * changes to that store.
 */
#include "progression/ChoiceData.h"

#include "progression/ChoiceSave.h"

namespace bf {

ChoiceData::ChoiceData(const ChoiceSave& s)
    : ShapeType(s.ShapeType),
      ShapeIndex(s.ShapeIndex),
      HighlightIndex(s.HighlightIndex),
      Speed(s.Speed),
      Control(s.Control),
      ItemDraw(s.ItemDraw),
      Bounciness(s.Bounciness),
      Breakability(s.Breakability),
      Glitches(s.Glitches),
      Lives(s.Lives),
      FirstTime(s.FirstTime) {}

}  // namespace bf

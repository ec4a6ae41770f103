// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/TransformHighlightImage.h"

#include <string>

#include "platform/core/Engine.h"
#include "progression/CharacterSelection.h"
#include "progression/ChoiceSave.h"

namespace bf {

void TransformHighlightImage::onCreate() {
  save = engine().findFirst<ChoiceSave>(true);
}

void TransformHighlightImage::onFirstActivation() {
  // A marker left where the scene put it would point at a material the player did not choose.
  MoveHImage();
  MoveMImage();
}

void TransformHighlightImage::MoveHImage() {
  if (!save) throwEmptyRef("ChoiceSave");
  // Set before the range check, so HIndex follows the store even when the marker stays where it
  // was.
  HIndex = save->HighlightIndex;
  moveTo(HImage, HTransforms, HIndex, "HTransforms");
}

void TransformHighlightImage::MoveMImage() {
  if (!save) throwEmptyRef("ChoiceSave");
  MIndex = save->ShapeIndex;
  moveTo(MImage, MTransforms, MIndex, "MTransforms");
}

void TransformHighlightImage::moveTo(const Ref<Object>& marker, const std::vector<Ref<Object>>& places,
                                     int index, const char* list) {
  if (index < 0 || size_t(index) >= places.size() || !places[size_t(index)]) {
    engine().log().error("[characters] " + object().path() + ": " + list + " has no place " +
                         std::to_string(index));
    return;
  }
  if (marker) marker->setPosition(places[size_t(index)]->position());
}

void TransformHighlightImage::describe(Describe<TransformHighlightImage>& d) {
  using T = TransformHighlightImage;
  d.field("HImage", &T::HImage)
      .field("MImage", &T::MImage)
      .field("HTransforms", &T::HTransforms)
      .field("MTransforms", &T::MTransforms)
      .field("HIndex", &T::HIndex)
      .field("MIndex", &T::MIndex)
      .field("characterSelection", &T::characterSelection)
      .field("save", &T::save);
  d.op("MoveHImage", &T::MoveHImage).op("MoveMImage", &T::MoveMImage);
}

BF_COMPONENT(TransformHighlightImage)

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/Level3_Imageswapper.h"

#include "platform/core/Engine.h"

namespace bf {

namespace {

constexpr float kSwapFrames = 120;

void show(const std::vector<Ref<Object>>& row, int index, bool on) {
  row.at(size_t(index))->setActive(on);
}

}  // namespace

int Level3_Imageswapper::draw(const std::vector<Ref<Object>>& row) {
  return engine().cosmeticRandom().range(0, int(row.size()));
}

void Level3_Imageswapper::onFirstActivation() {
  // Only picks indices; no image is shown or hidden until the first swap. Each row draws from its
  // own size, so the lengths may differ.
  ImageIndex = draw(HackerObjs);
  ImageIndex2 = draw(HackerObjs2);
  ImageIndex3 = draw(HackerObjs3);
}

void Level3_Imageswapper::onFrame() {
  // Tested before counting: frame 121 is the first to find 120. The swap resets the count to 0 and
  // the same frame raises it to 1, so the next swap comes in frame 241.
  if (timerend >= kSwapFrames) SwapImage();
  timerend += 1;
}

void Level3_Imageswapper::SwapImage() {
  LastIndex = ImageIndex;
  LastIndex2 = ImageIndex2;
  LastIndex3 = ImageIndex3;
  // Hiding must come before showing: if a row draws the same index again, the reverse order would
  // leave that image hidden.
  show(HackerObjs, LastIndex, false);
  show(HackerObjs2, LastIndex2, false);
  show(HackerObjs3, LastIndex3, false);
  ImageIndex = draw(HackerObjs);
  ImageIndex2 = draw(HackerObjs2);
  ImageIndex3 = draw(HackerObjs3);
  show(HackerObjs, ImageIndex, true);
  show(HackerObjs2, ImageIndex2, true);
  show(HackerObjs3, ImageIndex3, true);
  timerend = 0;
  LastIndex = LastIndex2 = LastIndex3 = 0;
}

void Level3_Imageswapper::describe(Describe<Level3_Imageswapper>& d) {
  d.field("timerend", &Level3_Imageswapper::timerend)
      .field("ImageIndex", &Level3_Imageswapper::ImageIndex)
      .field("ImageIndex2", &Level3_Imageswapper::ImageIndex2)
      .field("ImageIndex3", &Level3_Imageswapper::ImageIndex3)
      .field("LastIndex", &Level3_Imageswapper::LastIndex)
      .field("LastIndex2", &Level3_Imageswapper::LastIndex2)
      .field("LastIndex3", &Level3_Imageswapper::LastIndex3)
      .field("HackerObjs", &Level3_Imageswapper::HackerObjs)
      .field("HackerObjs2", &Level3_Imageswapper::HackerObjs2)
      .field("HackerObjs3", &Level3_Imageswapper::HackerObjs3);
  d.op("SwapImage", &Level3_Imageswapper::SwapImage);
}

BF_COMPONENT(Level3_Imageswapper)

}  // namespace bf

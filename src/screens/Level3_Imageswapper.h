// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Three rows of hacker images in the third course section: every 120 frames (counted in frames, not
// seconds: the first swap comes in the 121st frame after first activation) it hides the image it last chose
// in each row and shows a newly drawn one; a draw may pick the same image again.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Level3_Imageswapper : public Component {
 public:
  std::vector<Ref<Object>> HackerObjs;
  std::vector<Ref<Object>> HackerObjs2;
  std::vector<Ref<Object>> HackerObjs3;

  void SwapImage();

  void onFirstActivation() override;
  void onFrame() override;
  static void describe(Describe<Level3_Imageswapper>& d);

 private:
  int draw(const std::vector<Ref<Object>>& row);
  float timerend = 0;
  int ImageIndex = 0, ImageIndex2 = 0, ImageIndex3 = 0;
  int LastIndex = 0, LastIndex2 = 0, LastIndex3 = 0;
};

}  // namespace bf

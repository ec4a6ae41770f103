// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestComponents.h"

namespace bf::test {

std::vector<std::string>& callLog() {
  static std::vector<std::string> log;
  return log;
}

bool Recorder::recordSteps = false;

void Recorder::onFrame() {
  ++frames;
  if (recordSteps) note("frame");
  if (throwInFrame) {
    // An empty reference: using it below is the deliberate failure, after the frame was counted.
    Ref<Object> gone;
    gone->setActive(false);
  }
}

void Recorder::describe(Describe<Recorder>& d) {
  d.field("label", &Recorder::label)
      .field("count", &Recorder::count)
      .field("speed", &Recorder::speed)
      .field("target", &Recorder::target)
      .field("other", &Recorder::other)
      .field("list", &Recorder::list)
      .field("tint", &Recorder::tint)
      .field("throwInFrame", &Recorder::throwInFrame)
      .field("frames", &Recorder::frames)
      .field("onPoke", &Recorder::onPoke)
      .field("onSlide", &Recorder::onSlide);
  d.op("Bump", &Recorder::Bump).op("Add", &Recorder::Add).op("Rename", &Recorder::Rename);
  d.op("Weigh", &Recorder::Weigh).op("Pick", &Recorder::Pick);
}

BF_COMPONENT(Recorder)

}  // namespace bf::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/TransistionOff.h"

#include "platform/core/Object.h"

namespace bf {

void TransistionOff::onFirstActivation() {
  TransistionObj = &object();
  TransOff();
}

void TransistionOff::TransOff() {
  TransistionObj->setActive(false);
}

void TransistionOff::describe(Describe<TransistionOff>& d) {
  d.field("TransistionObj", &TransistionOff::TransistionObj);
  d.op("TransOff", &TransistionOff::TransOff);
}

BF_COMPONENT(TransistionOff)

}  // namespace bf

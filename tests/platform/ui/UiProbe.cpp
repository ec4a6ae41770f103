// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiProbe.h"

namespace bf::test {

void UiProbe::describe(Describe<UiProbe>& d) {
  d.op("Note", &UiProbe::Note)
      .op("Value", &UiProbe::Value)
      .op("Index", &UiProbe::Index)
      .op("Hold", &UiProbe::Hold);
}

BF_COMPONENT(UiProbe)

}  // namespace bf::test

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The banner ad around a pause, through the run's single ad manager; nothing happens when there is none.
namespace bf {

void showBanner();
void hideBanner();

}  // namespace bf

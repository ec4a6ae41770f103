// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's statics (values that outlive scenes, such as the chosen character or the single ad manager) each
// register how to put themselves back to empty; tests and an engine restart call resetGameStatics() once. They
// also register how to copy their values, so that a second engine in the process (a run watched again) can
// have statics of its own while it runs, and hand the first engine's back untouched.
#include <functional>
#include <vector>

namespace bf {

bool registerStaticReset(void (*reset)());
void resetGameStatics();

// A copy of one static's values: calling it puts them back.
using StaticRestore = std::function<void()>;
bool registerStaticCopy(StaticRestore (*copy)());

// The values of every game static at one moment.
class GameStaticsCopy {
public:
  static GameStaticsCopy take();
  void restore() const;

private:
  std::vector<StaticRestore> restores_;
};

}  // namespace bf

#define BF_STATIC_RESET_CAT2(a, b) a##b
#define BF_STATIC_RESET_CAT(a, b) BF_STATIC_RESET_CAT2(a, b)
#define BF_STATIC_RESET(fn) \
  static const bool BF_STATIC_RESET_CAT(bf_static_reset_, __LINE__) [[maybe_unused]] = ::bf::registerStaticReset(fn);
#define BF_STATIC_COPY(fn) \
  static const bool BF_STATIC_RESET_CAT(bf_static_copy_, __LINE__) [[maybe_unused]] = ::bf::registerStaticCopy(fn);

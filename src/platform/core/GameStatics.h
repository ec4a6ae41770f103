#pragma once
// The game's statics (values that outlive scenes, such as the chosen character or the single ad manager) each
// register how to put themselves back to empty; tests and an engine restart call resetGameStatics() once.
namespace bf {

bool registerStaticReset(void (*reset)());
void resetGameStatics();

}  // namespace bf

#define BF_STATIC_RESET_CAT2(a, b) a##b
#define BF_STATIC_RESET_CAT(a, b) BF_STATIC_RESET_CAT2(a, b)
#define BF_STATIC_RESET(fn) \
  static const bool BF_STATIC_RESET_CAT(bf_static_reset_, __LINE__) [[maybe_unused]] = ::bf::registerStaticReset(fn);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The components that one of the engine's walks (every frame, every physics step, first activation) calls, in
// creation order, kept up to date as components start and stop being active and enabled, so that a walk never
// passes an idle component. A walk may change the list it walks: a component removed is not reached; one
// added ahead of the walk is reached in the same walk if it was created before the walk began, as a walk over
// every component checking each one's state on reaching it would do.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace bf {

class CallbackList {
 public:
  void add(Component& c);
  void remove(Component& c);
  // Drops every component for which pred holds, in one pass; not during a walk.
  template <class P>
  void removeWhere(P pred) {
    items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const Component* c) { return pred(*c); }),
                 items_.end());
  }
  bool empty() const { return items_.empty(); }

  // Calls fn for each component in the list whose creation number is below `limit`, in creation order.
  template <class F>
  void walk(uint64_t limit, F&& fn) {
    for (next_ = 0; next_ < items_.size() && items_[next_]->creation_ < limit;) {
      Component& c = *items_[next_++];
      fn(c);
    }
    next_ = kNotWalking;
  }

 private:
  static constexpr size_t kNotWalking = SIZE_MAX;
  size_t position(const Component& c) const;

  std::vector<Component*> items_;
  size_t next_ = kNotWalking;  // during a walk, the index of the next component to call
};

}  // namespace bf

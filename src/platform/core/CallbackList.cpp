// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/CallbackList.h"

#include <algorithm>

namespace bf {

size_t CallbackList::position(const Component& c) const {
  auto it = std::lower_bound(items_.begin(), items_.end(), c.creation_,
                             [](const Component* x, uint64_t n) { return x->creation_ < n; });
  return size_t(it - items_.begin());
}

void CallbackList::add(Component& c) {
  size_t at = position(c);
  if (at < items_.size() && items_[at] == &c) return;
  items_.insert(items_.begin() + long(at), &c);
  // With next_ at 3, an insert at 1 makes it 4; otherwise the walk would call the last component
  // again.
  if (next_ != kNotWalking && at < next_) ++next_;
}

void CallbackList::remove(Component& c) {
  size_t at = position(c);
  if (at == items_.size() || items_[at] != &c) return;
  items_.erase(items_.begin() + long(at));
  if (next_ != kNotWalking && at < next_) --next_;
}

}  // namespace bf

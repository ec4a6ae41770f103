// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/RateLimiter.h"

#include <algorithm>

namespace bf::server {

void RateLimiter::refill(Bucket& b, Clock::time_point now) const {
  const double seconds = std::chrono::duration<double>(now - b.at).count();
  if (seconds > 0) b.tokens = std::min(burst_, b.tokens + seconds * rate_);
  b.at = std::max(b.at, now);
}

void RateLimiter::prune(Clock::time_point now) {
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    refill(it->second, now);
    it = it->second.tokens >= burst_ ? buckets_.erase(it) : std::next(it);
  }
}

bool RateLimiter::allow(const std::string& key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (buckets_.size() > 100'000) prune(now);
  auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
  refill(it->second, now);
  if (it->second.tokens < 1) return false;
  it->second.tokens -= 1;
  return true;
}

double RateLimiter::retryAfter(const std::string& key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto it = buckets_.find(key);
  if (it == buckets_.end()) return 0;
  refill(it->second, now);
  return it->second.tokens >= 1 ? 0 : (1 - it->second.tokens) / rate_;
}

}  // namespace bf::server

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Token buckets by key (an address, a player): `perSecond` on average, bursts of `burst`. Buckets that have
// filled up again are forgotten, so that many one-off callers cannot grow it without end.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace bf::server {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  RateLimiter(double perSecond, double burst) : rate_(perSecond), burst_(burst) {}
  // Takes one token of `key`'s bucket: false when it is empty (the caller answers 429).
  bool allow(const std::string& key, Clock::time_point now = Clock::now());
  // Seconds until `key` has a token again.
  double retryAfter(const std::string& key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  void refill(Bucket& b, Clock::time_point now) const;
  void prune(Clock::time_point now);
  double rate_, burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace bf::server

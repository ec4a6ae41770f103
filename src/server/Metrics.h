// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The server's own figures in the Prometheus text format: requests by route and answer, and their latency as
// a histogram by route. Routes are the API's patterns ("/v1/runs/:id"), never raw paths, so the series stay
// few.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace bf::server {

class Metrics {
 public:
  static constexpr std::array<double, 10> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                   0.025,  0.05,  0.1,    0.5,   2.5};
  void observe(const std::string& route, int status, double seconds);
  // The request series, then `extra` (figures the caller reads elsewhere, already in the text format).
  std::string text(const std::string& extra) const;

 private:
  struct Latency {
    std::array<uint64_t, kBuckets.size()> buckets{};
    uint64_t count = 0;
    double sum = 0;
  };
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, int>, uint64_t> requests_;
  std::map<std::string, Latency> latency_;
};

}  // namespace bf::server

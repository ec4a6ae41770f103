// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/Metrics.h"

#include <fmt/format.h>

namespace bf::server {

void Metrics::observe(const std::string& route, int status, double seconds) {
  std::lock_guard lock(mutex_);
  ++requests_[{route, status}];
  Latency& l = latency_[route];
  for (size_t i = 0; i < kBuckets.size(); ++i)
    if (seconds <= kBuckets[i]) ++l.buckets[i];
  ++l.count;
  l.sum += seconds;
}

std::string Metrics::text(const std::string& extra) const {
  std::lock_guard lock(mutex_);
  std::string out =
      "# HELP bitfall_http_requests_total Requests answered, by route and status.\n"
      "# TYPE bitfall_http_requests_total counter\n";
  for (const auto& [key, n] : requests_)
    out += fmt::format("bitfall_http_requests_total{{route=\"{}\",status=\"{}\"}} {}\n", key.first,
                       key.second, n);
  out +=
      "# HELP bitfall_http_request_duration_seconds Time to answer a request, by route.\n"
      "# TYPE bitfall_http_request_duration_seconds histogram\n";
  for (const auto& [route, l] : latency_) {
    for (size_t i = 0; i < kBuckets.size(); ++i)
      out += fmt::format("bitfall_http_request_duration_seconds_bucket{{route=\"{}\",le=\"{}\"}} {}\n", route,
                         kBuckets[i], l.buckets[i]);
    out += fmt::format("bitfall_http_request_duration_seconds_bucket{{route=\"{}\",le=\"+Inf\"}} {}\n", route,
                       l.count);
    out += fmt::format("bitfall_http_request_duration_seconds_sum{{route=\"{}\"}} {}\n", route, l.sum);
    out += fmt::format("bitfall_http_request_duration_seconds_count{{route=\"{}\"}} {}\n", route, l.count);
  }
  return out + extra;
}

}  // namespace bf::server

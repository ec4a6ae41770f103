// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The HTTP API under /v1/ (docs/server-api.md lists every route), /healthz and /metrics. The handlers are
// thin: they read the request with Requests.h, ask the store, and answer JSON. Every answer carries
// X-Request-Id; every bad request gets a 4xx with {"error": "..."} and the server goes on serving.
#include <chrono>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "server/Metrics.h"
#include "server/RateLimiter.h"
#include "server/ServerConfig.h"
#include "server/Store.h"

namespace httplib {
class Server;
}

namespace bf::server {

class WebFiles;

class Api {
 public:
  // With `web`, every GET outside the API's routes is a file of the web build.
  Api(Store& store, const ServerConfig& config, std::map<std::string, int64_t> achievementSteps,
      const WebFiles* web = nullptr);
  void mount(httplib::Server& server);
  Metrics& metrics() { return metrics_; }

 private:
  // A board page as the store gave it at most a second ago: the boards are read far more often than they
  // change, and a second's lag is nothing to a player. The caller's own rank is always read afresh.
  nlohmann::json boardPage(const std::string& board, int64_t offset, int64_t limit);

  Store& store_;
  const ServerConfig& config_;
  const WebFiles* web_;
  std::map<std::string, int64_t> achievementSteps_;
  Metrics metrics_;
  RateLimiter perAddress_, submissions_, registrations_;
  std::mutex pagesMutex_;
  std::map<std::string, std::pair<std::chrono::steady_clock::time_point, nlohmann::json>> pages_;
};

}  // namespace bf::server

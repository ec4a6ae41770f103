#pragma once
// The HTTP API under /v1/ (docs/server-api.md lists every route), /healthz and /metrics. The handlers are thin:
// they read the request with Requests.h, ask the store, and answer JSON. Every answer carries X-Request-Id; every
// bad request gets a 4xx with {"error": "..."} and the server goes on serving.
#include <memory>

#include "server/Metrics.h"
#include "server/RateLimiter.h"
#include "server/ServerConfig.h"
#include "server/Store.h"

namespace httplib {
class Server;
}

namespace bf::server {

class Api {
public:
  Api(Store& store, const ServerConfig& config, std::map<std::string, int64_t> achievementSteps);
  void mount(httplib::Server& server);
  Metrics& metrics() { return metrics_; }

private:
  Store& store_;
  const ServerConfig& config_;
  std::map<std::string, int64_t> achievementSteps_;
  Metrics metrics_;
  RateLimiter perAddress_, submissions_, registrations_;
};

}  // namespace bf::server

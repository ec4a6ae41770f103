// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What bitfall-server is run with: from its command line and config file (ServerMain.cpp), defaults here.
#include <cstdint>
#include <string>
#include <vector>

#include "server/Verifier.h"

namespace bf::server {

struct ServerConfig {
  std::string listen = "127.0.0.1:8029";  // loopback unless told otherwise
  std::string db = "bitfall-server.db";   // a SQLite file, or postgresql://...
  std::string assets;
  std::string tlsCert, tlsKey;  // both or neither
  std::string portFile;         // where the bound port is written (for --listen ADDRESS:0)
  std::string web;              // the web build's folder, served beside the API ("": none)
  std::vector<std::string> corsOrigins;
  std::vector<std::string> trustedProxies;  // whose X-Forwarded-For names the caller
  int workers = 2;                          // verifier processes this server starts
  int httpThreads = 32;                     // requests answered at once
  int connections = 8;                      // database connections of the HTTP side
  bool verifyOnly = false;
  int64_t maxReplayBytes = 1 << 20;
  double requestsPerSecond = 50;     // per address, bursts of twice that
  double submissionsPerMinute = 12;  // per player
  double registrationsPerHour = 30;  // per address
  int64_t leaseSeconds = 120;        // longer than a verification can take (its CPU cap)
  VerifierLimits limits;
};

}  // namespace bf::server

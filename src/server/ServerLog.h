// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The server's log: one line per event on standard error, with the UTC time to the millisecond and, for a
// request, its id ("r17"), which the answer also carries as X-Request-Id. Tokens and replays never go in it.
#include <mutex>
#include <string>

namespace bf::server {

class ServerLog {
 public:
  void line(const std::string& text);

 private:
  std::mutex mutex_;
};

ServerLog& serverLog();

}  // namespace bf::server

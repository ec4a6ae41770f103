// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ServerLog.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace bf::server {

void ServerLog::line(const std::string& text) {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = std::time_t(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  const std::string out = fmt::format("{}.{:03}Z {}\n", stamp, ms % 1000, text);
  std::lock_guard lock(mutex_);
  std::fputs(out.c_str(), stderr);
  std::fflush(stderr);
}

ServerLog& serverLog() {
  static ServerLog log;
  return log;
}

}  // namespace bf::server

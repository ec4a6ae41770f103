// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Application.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bf {

InternetAccess Application::internetAccess() const {
  if (reachOverride_) return *reachOverride_;
  if (offline_) return InternetAccess::None;
  // A default route in the kernel's table means some network is up; the game only needs a yes or no.
  std::ifstream routes("/proc/net/route");
  std::string line;
  std::getline(routes, line);
  while (std::getline(routes, line)) {
    std::istringstream in(line);
    std::string iface, dest;
    in >> iface >> dest;
    if (dest == "00000000" && iface != "lo") return InternetAccess::LocalNetwork;
  }
  return InternetAccess::None;
}

Status Application::setOptions(const PlayerOptions& o) {
  options_ = o;
  ++optionsRevision_;
  if (optionsPath_.empty()) return {};
  return savePlayerOptions(optionsPath_, options_);
}

std::string defaultDataFolder() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/bitfall";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/bitfall";
  return "./bitfall-data";
}

}  // namespace bf

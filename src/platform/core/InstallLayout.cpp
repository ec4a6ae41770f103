// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/InstallLayout.h"

#include <fstream>
#include <string>

namespace bf {
namespace {

// The nearest folder above the program that holds a CMake cache, and the source tree that cache names.
struct BuildTree {
  std::filesystem::path build, source;
};

BuildTree buildTreeOf(const std::filesystem::path& dir) {
  for (std::filesystem::path d = dir; !d.empty(); d = d.parent_path()) {
    std::ifstream cache(d / "CMakeCache.txt");
    if (cache) {
      const std::string key = "Bitfall_SOURCE_DIR:STATIC=";
      for (std::string line; std::getline(cache, line);)
        if (line.rfind(key, 0) == 0) return {d, line.substr(key.size())};
      return {};
    }
    if (d == d.root_path()) break;
  }
  return {};
}

bool isDir(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path programDir() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

std::filesystem::path defaultAssetsDir() {
  static const std::filesystem::path found = [] {
    const std::filesystem::path dir = programDir();
    std::filesystem::path installed = (dir / BITFALL_INSTALLED_ASSETS).lexically_normal();
    if (isDir(installed / "scenes")) return installed;
    if (BuildTree tree = buildTreeOf(dir); !tree.source.empty()) return tree.source / "assets";
    return installed;
  }();
  return found;
}

std::filesystem::path defaultLocaleDir() {
  const std::filesystem::path dir = programDir();
  std::filesystem::path installed = (dir / BITFALL_INSTALLED_LOCALE).lexically_normal();
  if (isDir(installed)) return installed;
  if (BuildTree tree = buildTreeOf(dir); !tree.build.empty() && isDir(tree.build / "locale"))
    return tree.build / "locale";
  return {};
}

}  // namespace bf

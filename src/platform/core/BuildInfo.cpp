// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/BuildInfo.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace bf {

const std::string& buildId() {
  static const std::string id = BITFALL_BUILD_ID;
  return id;
}

std::string assetsContentHash(const std::string& assetsDir) {
  static std::mutex mutex;
  static std::map<std::string, std::string> known;
  std::lock_guard lock(mutex);
  if (auto it = known.find(assetsDir); it != known.end()) return it->second;
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(assetsDir, ec), end; !ec && it != end; it.increment(ec))
    // The README.md notes are for whoever edits the assets: neither an install nor the page ships them, and
    // a game without them plays the same, so they are no part of what a replay was played with.
    if (it->is_regular_file(ec) && it->path().filename() != "README.md")
      files.push_back(fs::relative(it->path(), assetsDir, ec).generic_string());
  if (ec || files.empty()) return {};
  std::sort(files.begin(), files.end());
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ uint8_t(p[i])) * 1099511628211ull;
  };
  std::vector<char> bytes;
  for (const std::string& f : files) {
    std::ifstream in(fs::path(assetsDir) / f, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) return {};
    // The name, its length and the content's length go in, so that moving bytes between files shows.
    const std::string head = f + '\0' + std::to_string(bytes.size()) + '\0';
    mix(head.data(), head.size());
    mix(bytes.data(), bytes.size());
  }
  static const char digits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 0; i < 16; ++i) text[size_t(i)] = digits[(h >> (60 - 4 * i)) & 15];
  return known[assetsDir] = text;
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Resources by path (materials, clips, controllers, templates): one cache per engine, keyed by kind and path.
// A failed load is not cached, so a fixed file loads on the next request.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace bf {

class Assets {
 public:
  explicit Assets(std::string root) : root_(std::move(root)) {}
  const std::string& root() const { return root_; }
  // Names from scene files and game code must stay inside their asset folder: relative, '/'-separated, with
  // no empty, "." or ".." part and no backslash or NUL.
  static bool safeName(std::string_view name);
  // assets/<sub> as a full path.
  std::string pathOf(const std::string& sub) const { return root_ + "/" + sub; }

  template <class A>
  Result<std::shared_ptr<const A>> get(
      std::string_view kind, const std::string& path,
      const std::function<Result<std::shared_ptr<const A>>(const std::string&)>& load) {
    // Found without building a key: a scene asks for the same few materials thousands of times.
    auto k = cache_.find(kind);
    if (k == cache_.end()) k = cache_.emplace(std::string(kind), Cache{}).first;
    auto& ofKind = k->second;
    if (auto it = ofKind.find(path); it != ofKind.end()) return std::static_pointer_cast<const A>(it->second);
    auto r = load(path);
    if (r.ok()) ofKind[path] = r.value();
    return r;
  }
  void clear() { cache_.clear(); }

 private:
  std::string root_;
  using Cache = std::map<std::string, std::shared_ptr<const void>>;
  std::map<std::string, Cache, std::less<>> cache_;  // by kind, then by path
};

}  // namespace bf

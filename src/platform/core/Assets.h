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
  // Names from scene files and game code must stay inside their asset folder: relative, '/'-separated, with no
  // empty, "." or ".." part and no backslash or NUL.
  static bool safeName(std::string_view name);
  // assets/<sub> as a full path.
  std::string pathOf(const std::string& sub) const { return root_ + "/" + sub; }

  template <class A>
  Result<std::shared_ptr<const A>> get(const std::string& kind, const std::string& path,
                                       const std::function<Result<std::shared_ptr<const A>>(const std::string&)>& load) {
    std::string key = kind + ":" + path;
    if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<const A>(it->second);
    auto r = load(path);
    if (r.ok()) cache_[key] = r.value();
    return r;
  }
  void clear() { cache_.clear(); }

private:
  std::string root_;
  std::map<std::string, std::shared_ptr<const void>> cache_;
};

}  // namespace bf

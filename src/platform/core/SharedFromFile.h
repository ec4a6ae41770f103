// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a resource file becomes (a sound's recipe, an animation controller), made once per process and shared
// by every engine that loads the same file while its text stays the same. The file is still read on every
// request, so a file that changes on disk is made again; only an unchanged one is neither parsed nor made
// twice. Made values never change, which is what makes sharing them safe.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/core/JsonFile.h"

namespace bf {

template <class T>
class SharedFromFile {
 public:
  using Make = std::function<Result<std::shared_ptr<const T>>(const json&)>;

  // The value made from `file`; errors are readJsonFile's or those of `make`, which names the file itself.
  Result<std::shared_ptr<const T>> get(const std::string& file, const char* missing, const Make& make) {
    auto source = readSharedJsonFile(file, missing);
    if (!source) return Error{source.error()};
    {
      std::lock_guard lock(mutex_);
      if (auto it = made_.find(file); it != made_.end() && it->second.source == source.value())
        return it->second.value;
    }
    auto made = make(*source.value());
    if (!made) return made;
    std::lock_guard lock(mutex_);
    made_[file] = Entry{std::move(source.value()), made.value()};
    return made;
  }

 private:
  // The parsed file is kept with what was made from it: while it lives, no other parse can share its
  // address, so comparing the two pointers is enough.
  struct Entry {
    std::shared_ptr<const json> source;
    std::shared_ptr<const T> value;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> made_;
};

}  // namespace bf

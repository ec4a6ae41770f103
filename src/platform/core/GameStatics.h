// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's statics: values that outlive scenes, such as the chosen character, the single ad manager or the
// set-up services client. Each engine holds a set of its own (Engine::statics<T>()), made on first use and
// kept for the engine's life, so that a new engine starts from a fresh start of the game and a second engine
// in the process (a run watched again) reads and changes only its own.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace bf {

class GameStatics {
 public:
  template <class T>
  T& get() {
    auto it = values_.find(typeid(T));
    if (it == values_.end()) it = values_.emplace(typeid(T), std::make_shared<T>()).first;
    return *static_cast<T*>(it->second.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Named actions bound to keys, gamepad buttons and stick directions: what a game reads instead of the
// keyboard. A game declares its actions in a file of its own (a JSON object whose "actions" list gives, in
// order, each action's "name", its default "keys" as the desktop backend names keys ("Space", "A", "Left"),
// its "buttons" on a gamepad ("a", "start", "dpleft", or a stick direction "leftx-", "lefty+"); its
// "rebindable" list names the actions a player may rebind in the options file and panel, in the order they
// are shown there. An action's index is its place in the list, and the bit it has in a recorded frame: new
// actions go at the end.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace bf {

using ActionId = int;  // an index into the map's actions; kNoAction for a name the map does not have

inline constexpr ActionId kNoAction = -1;
// The input of a frame keeps its actions as bits of 16-bit words (InputSnapshot).
inline constexpr int kMaxActions = 16;

struct ActionDef {
  std::string name;
  std::vector<std::string> keys, buttons;
};

class ActionMap {
 public:
  ActionMap() = default;
  ActionMap(std::vector<ActionDef> actions, std::vector<std::string> rebindable)
      : actions_(std::move(actions)), rebindable_(std::move(rebindable)) {}
  // Errors name the file and the action; a map with an error is not used at all.
  [[nodiscard]] static Result<ActionMap> load(const std::string& file);

  const std::vector<ActionDef>& actions() const { return actions_; }
  ActionId find(std::string_view name) const;
  const std::vector<std::string>& rebindable() const { return rebindable_; }
  // The keys an action is bound to by default; none for a name the map does not have.
  const std::vector<std::string>& defaultKeys(std::string_view action) const;
  // The actions `key` (a key name) or `button` (a button or stick direction) is bound to by default, as bits.
  uint16_t forKey(std::string_view key) const { return bound(key, &ActionDef::keys); }
  uint16_t forButton(std::string_view button) const { return bound(button, &ActionDef::buttons); }

 private:
  uint16_t bound(std::string_view name, std::vector<std::string> ActionDef::*list) const;
  std::vector<ActionDef> actions_;
  std::vector<std::string> rebindable_;
};

}  // namespace bf

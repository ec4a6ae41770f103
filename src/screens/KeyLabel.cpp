// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/KeyLabel.h"

#include <cctype>

#include "platform/core/Engine.h"
#include "platform/core/Translation.h"

namespace bf {

std::string keyLabel(std::string_view keyName) {
  // The keys a player is likely to bind that have a name rather than a letter; the rest read the same in any
  // language.
  if (keyName == "Space") return tr("SPACE");
  if (keyName == "Escape") return tr("ESCAPE");
  if (keyName == "Enter" || keyName == "Return") return tr("ENTER");
  if (keyName == "Left") return tr("LEFT ARROW");
  if (keyName == "Right") return tr("RIGHT ARROW");
  if (keyName == "Up") return tr("UP ARROW");
  if (keyName == "Down") return tr("DOWN ARROW");
  if (keyName == "Tab") return tr("TAB");
  if (keyName == "Backspace") return tr("BACKSPACE");
  std::string s(keyName);
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

const std::vector<std::string>& boundKeys(Engine& engine, std::string_view action) {
  const std::vector<std::string>& own = engine.app().options().keysOf(action);
  return own.empty() ? engine.input().actions().defaultKeys(action) : own;
}

std::string firstKeyLabel(Engine& engine, std::string_view action) {
  const auto& keys = boundKeys(engine, action);
  return keys.empty() ? std::string() : keyLabel(keys.front());
}

}  // namespace bf

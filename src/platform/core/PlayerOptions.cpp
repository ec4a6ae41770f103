// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/PlayerOptions.h"

#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <fmt/core.h>

#include "platform/core/AtomicFile.h"
#include "platform/core/Format.h"
#include "platform/core/RegularFile.h"

namespace bf {

namespace {

constexpr const char* kTouchModes[] = {"auto", "on", "off"};             // in the order of TouchControlsMode
constexpr const char* kGhostVisibilities[] = {"low", "medium", "high"};  // in the order of GhostVisibility
// A key name is a word or two ("Left Shift", "Keypad Enter"); an action has a few.
constexpr size_t kMaxKeysPerAction = 8, kMaxKeyName = 32;

std::string trim(std::string s) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  // The reverse search stops at the last character that is not a space, and base() points just
  // past it.
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

// Takes exact lower-case words only. On failure out is left as it was, which the caller has to
// allow for.
bool parseBool(const std::string& v, bool& out) {
  if (v == "true" || v == "yes" || v == "on" || v == "1") return out = true, true;
  if (v == "false" || v == "no" || v == "off" || v == "0") return out = false, true;
  return false;
}

bool parseSize(const std::string& v, int& w, int& h) {
  char x = 0, rest = 0;
  int a = 0, b = 0;
  // The fourth conversion has to fail: "800x600" gives 3 and passes, while "800x600p" gives 4 and
  // "800x" gives 2.
  if (std::sscanf(v.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  // 0x0 is let through ahead of the range check, since it means fitting the screen; a single zero,
  // as in 0x600, goes on to the check and is refused.
  if (a == 0 && b == 0) return w = h = 0, true;
  if (a < 180 || b < 320 || a > 16384 || b > 16384) return false;
  return w = a, h = b, true;
}

std::vector<std::string> splitKeys(const std::string& v) {
  std::vector<std::string> out;
  std::stringstream in(v);
  std::string item;
  // Empty items are dropped: "A,, Left," gives A and Left, and commas alone give an empty list,
  // which the loader rejects.
  while (std::getline(in, item, ','))
    if (std::string k = trim(item); !k.empty()) out.push_back(k);
  return out;
}

std::string joinKeys(const std::vector<std::string>& keys) {
  std::string out;
  for (const auto& k : keys) out += (out.empty() ? "" : ", ") + k;
  return out;
}

}  // namespace

PlayerOptions defaultPlayerOptions(const ActionMap& actions) {
  PlayerOptions o;
  for (const std::string& a : actions.rebindable()) o.keys.emplace_back(a, actions.defaultKeys(a));
  return o;
}

LoadedOptions loadPlayerOptions(const std::string& path, const PlayerOptions& defaults) {
  LoadedOptions out;
  out.options = defaults;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return out;
  auto read = readRegularFile(path, kMaxOptionsFileBytes);
  if (!read) {
    out.problems.push_back(
        fmt::format("cannot read {}: {}; the default options are used", path, read.error()));
    return out;
  }
  std::istringstream in(read.value());
  PlayerOptions& o = out.options;
  std::string line;
  int number = 0;
  size_t unshown = 0;
  auto note = [&](std::string what) {
    if (out.problems.size() < kMaxOptionsProblems)
      out.problems.push_back(std::move(what));
    else
      ++unshown;
  };
  while (std::getline(in, line)) {
    ++number;
    line = trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    auto problem = [&](const std::string& what) { note(fmt::format("{} line {}: {}", path, number, what)); };
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      problem(fmt::format("\"{}\" is not of the form name = value; it is ignored", shownText(line)));
      continue;
    }
    std::string name = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
    bool ok = true;
    std::string expected;
    if (name == "fullscreen" || name == "reduced-flashing" || name == "gamepad" || name == "ghost") {
      bool& field = name == "fullscreen" ? o.fullscreen
                    : name == "gamepad"  ? o.gamepad
                    : name == "ghost"    ? o.ghost
                                         : o.reducedFlashing;
      ok = parseBool(value, field);
      expected = "true or false";
      if (!ok)
        field = name == "fullscreen" ? defaults.fullscreen
                : name == "gamepad"  ? defaults.gamepad
                : name == "ghost"    ? defaults.ghost
                                     : defaults.reducedFlashing;
    } else if (name == "ghost-visibility") {
      ok = false;
      for (int i = 0; i < 3; ++i)
        if (value == kGhostVisibilities[i]) o.ghostVisibility = GhostVisibility(i), ok = true;
      expected = "low, medium or high";
      if (!ok) o.ghostVisibility = defaults.ghostVisibility;
    } else if (name == "language") {
      ok = std::all_of(value.begin(), value.end(), [](char c) {
        return std::isalnum((unsigned char)c) || c == '_' || c == '@' || c == '.' || c == '-';
      });
      expected = "a language code such as fr or de, or nothing for the system's";
      o.language = ok ? value : defaults.language;
    } else if (name == "touch-controls") {
      ok = false;
      for (int i = 0; i < 3; ++i)
        if (value == kTouchModes[i]) o.touchControls = TouchControlsMode(i), ok = true;
      expected = "auto, on or off";
      if (!ok) o.touchControls = defaults.touchControls;
    } else if (name == "ad-store-id") {
      ok = std::all_of(value.begin(), value.end(), [](char c) {
        return std::isalnum((unsigned char)c) || c == '_' || c == '-' || c == '.';
      });
      expected = "an advertising service's game identifier (letters, digits, - _ .)";
      o.adStoreId = ok ? value : defaults.adStoreId;
    } else if (name == "window") {
      ok = parseSize(value, o.windowWidth, o.windowHeight);
      expected = "WIDTHxHEIGHT, at least 180x320, or 0x0 to fit the screen";
    } else if (name == "services") {
      ok = value.empty() || value.starts_with("http://") || value.starts_with("https://");
      expected =
          "an http:// or https:// URL of a bitfall-server, or nothing to play with this machine's services";
      o.services = ok ? value : defaults.services;
    } else if (name.rfind("key.", 0) == 0) {
      int found = -1;
      for (size_t i = 0; i < o.keys.size(); ++i)
        if (name.substr(4) == o.keys[i].first) found = int(i);
      if (found < 0) {
        problem(fmt::format("unknown action \"{}\"; it is ignored", shownText(name.substr(4))));
        continue;
      }
      std::vector<std::string> keys = splitKeys(value);
      ok =
          !keys.empty() && keys.size() <= kMaxKeysPerAction &&
          std::all_of(keys.begin(), keys.end(), [](const std::string& k) { return k.size() <= kMaxKeyName; });
      expected = fmt::format("one to {} key names separated by commas", kMaxKeysPerAction);
      if (ok) o.keys[size_t(found)].second = keys;
    } else {
      problem(fmt::format("unknown option \"{}\"; it is ignored", shownText(name)));
      continue;
    }
    if (!ok)
      problem(fmt::format("{} = \"{}\" is not {}; the default is used", name, shownText(value), expected));
  }
  // A key given to two actions would drive both: the later action loses it.
  for (size_t i = 0; i < o.keys.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      std::erase_if(o.keys[i].second, [&](const std::string& k) {
        bool taken = std::count(o.keys[j].second.begin(), o.keys[j].second.end(), k) > 0;
        if (taken)
          note(fmt::format("{}: the key {} is bound to both {} and {}; it stays with {}", path, shownText(k),
                           o.keys[j].first, o.keys[i].first, o.keys[j].first));
        return taken;
      });
  for (size_t i = 0; i < o.keys.size(); ++i)
    if (o.keys[i].second.empty()) {
      note(fmt::format("{}: {} has no key left; its default keys are used", path, o.keys[i].first));
      o.keys[i].second = defaults.keysOf(o.keys[i].first);
    }
  if (unshown > 0) out.problems.push_back(fmt::format("{}: {} more problems are not shown", path, unshown));
  return out;
}

Status savePlayerOptions(const std::string& path, const PlayerOptions& o) {
  std::string text =
      "# Bitfall's options. The command line overrides them for one run; the game rewrites this file when "
      "they\n"
      "# change (full screen, the window's size, a key bound in the options panel).\n";
  text += fmt::format("fullscreen = {}\nwindow = {}x{}\nreduced-flashing = {}\ngamepad = {}\n", o.fullscreen,
                      o.windowWidth, o.windowHeight, o.reducedFlashing, o.gamepad);
  for (const auto& [action, keys] : o.keys) text += fmt::format("key.{} = {}\n", action, joinKeys(keys));
  if (!o.language.empty()) text += fmt::format("language = {}\n", o.language);
  if (!o.services.empty()) text += fmt::format("services = {}\n", o.services);
  text += fmt::format("touch-controls = {}\n", kTouchModes[int(o.touchControls)]);
  text +=
      fmt::format("ghost = {}\nghost-visibility = {}\n", o.ghost, kGhostVisibilities[int(o.ghostVisibility)]);
  if (!o.adStoreId.empty()) text += fmt::format("ad-store-id = {}\n", o.adStoreId);

  std::filesystem::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  if (ec)
    return Status::fail(
        fmt::format("cannot create the folder {}: {}", target.parent_path().string(), ec.message()));
  if (std::filesystem::exists(target, ec) && !std::filesystem::is_regular_file(target, ec))
    return Status::fail(path + " is not a regular file: the options were not written");
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  if (Status s = replaceFile(path, {bytes, text.size()}); !s)
    return Status::fail(fmt::format("the options were not written to {}: {}", path, s.error()));
  return {};
}

std::string defaultOptionsPath() {
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    return std::string(x) + "/bitfall/bitfall.conf";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/bitfall/bitfall.conf";
  return "./bitfall.conf";
}

Status rebind(PlayerOptions& o, std::string_view action, const std::string& key) {
  std::vector<std::string>* mine = nullptr;
  for (auto& [name, other] : o.keys) {
    if (name == action) {
      mine = &other;
      continue;
    }
    if (std::count(other.begin(), other.end(), key) > 0)
      return Status::fail(fmt::format("{} is already the key for {}", key, name));
  }
  if (!mine) return Status::fail(fmt::format("{} is not an action a key can be bound to", action));
  auto& keys = *mine;
  std::erase(keys, key);
  if (keys.empty())
    keys.push_back(key);
  else
    keys.front() = key;
  return {};
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the player reads, in the player's language, through GNU gettext's catalogs (the domain "bitfall", made
// from po/ and installed under share/locale). The game's texts stay English everywhere else: in the scenes, in
// the objects' fields the driver reads, and in the log. Without a call to useLanguage() nothing is translated, as
// in the tests.
#include <filesystem>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace bf {

// The language to show: `chosen` (the command line's or the options file's) when it is not empty, else the
// environment's locale (LC_ALL, LC_MESSAGES, LANG, and LANGUAGE's list when the locale is not C). "C" or "en"
// chooses the English of the game itself. Returns the language used, empty for English.
std::string useLanguage(const std::string& chosen, const std::filesystem::path& localeDir);

// Whether the game has a catalog for `language` under `localeDir`: a list such as LANGUAGE's ("fr_CA:de") is tried
// entry by entry, each widened as gettext widens it (fr_CA.UTF-8, fr_CA, fr).
bool hasCatalog(const std::string& language, const std::filesystem::path& localeDir);

// The translation of an English text (UTF-8), or the text itself when the catalog has none.
std::string tr(std::string_view english);
// A text composed from a translated pattern with fmt's {} fields. A catalog's pattern that fmt cannot use (a
// field lost or misspelt) gives the English one rather than a broken label.
template <typename... Args>
std::string trFormat(const char* english, const Args&... args) {
  try {
    return fmt::format(fmt::runtime(tr(english)), args...);
  } catch (const fmt::format_error&) {
    return fmt::format(fmt::runtime(english), args...);
  }
}
// The translation of a label's text, kept once looked up: the renderer asks for every label every frame.
const std::u16string& trLabel(const std::u16string& english);

}  // namespace bf

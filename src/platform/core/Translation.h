// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the player reads, in the player's language, from GNU gettext catalogs (the domain "bitfall": po/
// compiled by msgfmt, installed as share/locale/LANG/LC_MESSAGES/bitfall.mo). The catalogs are read here
// rather than through the C library's gettext, so that choosing a language changes nothing else in the
// process: the log, the system's error messages and the number formats stay as they were. The game's texts
// stay English everywhere but on screen: in the scenes, in the fields the driver reads, and in the log. Until
// useLanguage() chooses another language nothing is translated, as in the tests.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace bf {

struct LanguageChoice {
  std::string language;               // as chosen or read from the environment; empty for English
  std::vector<std::string> catalogs;  // the files read, in the order their texts count
  std::vector<std::string> problems;  // catalogs that could not be read, each naming its file
};

// The language to show: `chosen` (the command line's or the options file's) when it is not empty, else the
// environment's locale as gettext reads it (LC_ALL, LC_MESSAGES, LANG, and LANGUAGE's list when the locale is
// not C). A list ("fr_CA:de") is tried entry by entry, each widened as gettext widens it (fr_CA.UTF-8, fr_CA,
// fr); an entry's catalog gives the texts an earlier one lacks. "C" or "en" is the English of the game
// itself.
LanguageChoice useLanguage(const std::string& chosen, const std::filesystem::path& localeDir);

// The translation of an English text (UTF-8), or the text itself when the catalogs have none.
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Translation.h"

#include <libintl.h>

#include <clocale>
#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "platform/core/Format.h"

namespace bf {
namespace {

constexpr const char* kDomain = "bitfall";
bool active = false;
std::unordered_map<std::u16string, std::u16string> shown;  // labels already looked up, in the language in use

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool isEnglish(const std::string& language) {
  return language.empty() || language == "C" || language == "POSIX" || language.rfind("C.", 0) == 0 ||
         language == "en" || language.rfind("en_", 0) == 0 || language.rfind("en.", 0) == 0;
}

// What gettext itself would take from the environment, whether or not that locale is installed here.
std::string environmentLanguage() {
  std::string locale = env("LC_ALL");
  if (locale.empty()) locale = env("LC_MESSAGES");
  if (locale.empty()) locale = env("LANG");
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  std::string list = env("LANGUAGE");
  return list.empty() ? locale : list;
}

}  // namespace
}  // namespace bf

// GNU gettext's count of catalog changes: raised, it looks for its catalogs again at the next call.
extern "C" int _nl_msg_cat_cntr;

namespace bf {

std::string useLanguage(const std::string& chosen, const std::filesystem::path& localeDir) {
  shown.clear();
  ++_nl_msg_cat_cntr;
  std::string language = chosen.empty() ? environmentLanguage() : chosen;
  if (isEnglish(language) || localeDir.empty()) {
    active = false;
    return {};
  }
  // gettext follows LANGUAGE (a list, each tried with its fallbacks: fr_CA.UTF-8, fr_CA, fr) under any locale but
  // C. C.UTF-8 is always there, so the language does not depend on which locales this system has generated; only
  // the messages category changes, never how numbers are written.
  setenv("LANGUAGE", language.c_str(), 1);
  std::setlocale(LC_MESSAGES, "C.UTF-8");
  bindtextdomain(kDomain, localeDir.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
  active = true;
  return language;
}

bool hasCatalog(const std::string& language, const std::filesystem::path& localeDir) {
  std::error_code ec;
  size_t start = 0;
  while (start <= language.size()) {
    size_t end = std::min(language.find(':', start), language.size());
    std::string name = language.substr(start, end - start);
    while (!name.empty()) {
      if (std::filesystem::is_regular_file(localeDir / name / "LC_MESSAGES" / (std::string(kDomain) + ".mo"), ec))
        return true;
      size_t cut = name.find_last_of("@._");
      name = cut == std::string::npos ? std::string() : name.substr(0, cut);
    }
    start = end + 1;
  }
  return false;
}

std::string tr(std::string_view english) {
  if (!active || english.empty()) return std::string(english);
  std::string key(english);
  return dgettext(kDomain, key.c_str());
}

const std::u16string& trLabel(const std::u16string& english) {
  if (!active) return english;
  // Counters and typed text make new labels all the time; the ones on screen are found again within a frame.
  if (shown.size() > 4096) shown.clear();
  auto it = shown.find(english);
  if (it == shown.end()) it = shown.emplace(english, toU16(tr(toUtf8(english)))).first;
  return it->second;
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Translation.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/core/Format.h"
#include "platform/core/Result.h"

namespace bf {
namespace {

constexpr const char* kDomain = "bitfall";
std::unordered_map<std::string, std::string> texts;        // English to translation, for the language in use
std::unordered_map<std::u16string, std::u16string> shown;  // labels already looked up

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool isEnglish(const std::string& language) {
  return language.empty() || language == "C" || language == "POSIX" || language.rfind("C.", 0) == 0 ||
         language == "en" || language.rfind("en_", 0) == 0 || language.rfind("en.", 0) == 0;
}

std::string environmentLanguage() {
  std::string locale = env("LC_ALL");
  if (locale.empty()) locale = env("LC_MESSAGES");
  if (locale.empty()) locale = env("LANG");
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  std::string list = env("LANGUAGE");
  return list.empty() ? locale : list;
}

// A compiled catalog (GNU's .mo layout: a header, then tables of lengths and offsets of the originals and of
// their translations), its texts added to `into` where it has none yet; a damaged one adds nothing.
Status readCatalog(const std::filesystem::path& file, std::unordered_map<std::string, std::string>& into) {
  std::unordered_map<std::string, std::string> read;
  std::ifstream in(file, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) return Status::fail(file.string() + ": cannot be read");
  auto word = [&](size_t at, bool swap, uint32_t& out) {
    if (at + 4 > data.size()) return false;
    std::memcpy(&out, data.data() + at, 4);
    if (swap) out = __builtin_bswap32(out);
    return true;
  };
  uint32_t magic = 0, count = 0, originals = 0, translations = 0;
  if (!word(0, false, magic) || (magic != 0x950412de && magic != 0xde120495))
    return Status::fail(file.string() + ": not a gettext catalog");
  const bool swap = magic == 0xde120495;
  if (!word(8, swap, count) || !word(12, swap, originals) || !word(16, swap, translations))
    return Status::fail(file.string() + ": its header is cut short");
  auto text = [&](uint32_t table, uint32_t i, std::string& out) {
    uint32_t length = 0, offset = 0;
    if (!word(size_t(table) + size_t(i) * 8, swap, length) ||
        !word(size_t(table) + size_t(i) * 8 + 4, swap, offset) ||
        size_t(offset) + size_t(length) > data.size())
      return false;
    // A plural form's strings follow the first after a NUL: the game has none, the first is the text.
    out.assign(data.data() + offset, strnlen(data.data() + offset, length));
    return true;
  };
  for (uint32_t i = 0; i < count; ++i) {
    std::string english, translated;
    if (!text(originals, i, english) || !text(translations, i, translated))
      return Status::fail(file.string() + ": text " + std::to_string(i + 1) + " lies outside the file");
    if (!english.empty() && !translated.empty()) read.emplace(std::move(english), std::move(translated));
  }
  into.merge(read);
  return {};
}

}  // namespace

LanguageChoice useLanguage(const std::string& chosen, const std::filesystem::path& localeDir) {
  texts.clear();
  shown.clear();
  LanguageChoice choice;
  const std::string language = chosen.empty() ? environmentLanguage() : chosen;
  if (isEnglish(language)) return choice;
  choice.language = language;
  std::error_code ec;
  for (size_t start = 0; start <= language.size();) {
    const size_t end = std::min(language.find(':', start), language.size());
    for (std::string name = language.substr(start, end - start); !name.empty();) {
      const std::filesystem::path file = localeDir / name / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
      if (!localeDir.empty() && std::filesystem::is_regular_file(file, ec)) {
        if (Status s = readCatalog(file, texts); s)
          choice.catalogs.push_back(file.string());
        else
          choice.problems.push_back(s.error());
        break;
      }
      const size_t cut = name.find_last_of("@._");
      name = cut == std::string::npos ? std::string() : name.substr(0, cut);
    }
    start = end + 1;
  }
  return choice;
}

std::string tr(std::string_view english) {
  if (texts.empty()) return std::string(english);
  auto it = texts.find(std::string(english));
  return it == texts.end() ? std::string(english) : it->second;
}

const std::u16string& trLabel(const std::u16string& english) {
  if (texts.empty()) return english;
  // Counters and typed text make new labels all the time; the ones on screen are found again within a frame.
  if (shown.size() > 4096) shown.clear();
  auto it = shown.find(english);
  if (it == shown.end()) it = shown.emplace(english, toU16(tr(toUtf8(english)))).first;
  return it->second;
}

}  // namespace bf

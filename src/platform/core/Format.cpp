// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Format.h"

#include <cmath>
#include <cstdio>

namespace bf {

std::string formatFloat(float value) {
  // NaN and the infinities are spelled out here because printf would write them as "nan" and
  // "inf".
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", double(value));
  return buf;
}

std::u16string toU16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t n;
    if (c < 0x80)
      cp = c, n = 1;
    else if ((c >> 5) == 6)
      cp = c & 0x1f, n = 2;
    else if ((c >> 4) == 14)
      cp = c & 0x0f, n = 3;
    else if ((c >> 3) == 30)
      cp = c & 0x07, n = 4;
    else {
      cp = 0xfffd;
      n = 1;
    }
    if (i + n > s.size()) {
      cp = 0xfffd;
      n = s.size() - i;
    }
    for (size_t k = 1; k < n && n > 1; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xd800 + (cp >> 10)));
      out.push_back(char16_t(0xdc00 + (cp & 0x3ff)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

std::string toUtf8(const std::u16string& t) {
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    uint32_t cp = t[i];
    if (cp >= 0xd800 && cp < 0xdc00 && i + 1 < t.size() && t[i + 1] >= 0xdc00 && t[i + 1] < 0xe000) {
      cp = 0x10000 + ((cp - 0xd800) << 10) + (t[i + 1] - 0xdc00);
      ++i;
    } else if (cp >= 0xd800 && cp < 0xe000) {
      cp = 0xfffd;
    }
    if (cp < 0x80)
      out += char(cp);
    else if (cp < 0x800)
      out += char(0xc0 | (cp >> 6)), out += char(0x80 | (cp & 0x3f));
    else if (cp < 0x10000)
      out += char(0xe0 | (cp >> 12)), out += char(0x80 | ((cp >> 6) & 0x3f)), out += char(0x80 | (cp & 0x3f));
    else
      out += char(0xf0 | (cp >> 18)), out += char(0x80 | ((cp >> 12) & 0x3f)),
          out += char(0x80 | ((cp >> 6) & 0x3f)), out += char(0x80 | (cp & 0x3f));
  }
  return out;
}

std::string shownText(std::string_view s) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string r;
  for (size_t i = 0; i < s.size() && i < 64; ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      r += char(c);
    } else {
      r += "\\x";
      r += hex[c >> 4];
      r += hex[c & 15];
    }
  }
  if (s.size() > 64) r += "...";
  return r;
}

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/Requests.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

namespace bf::server {
namespace {

constexpr size_t kMaxSmallBody = 512;

std::optional<int64_t> digits(const std::string& s, int64_t max) {
  if (s.empty() || s.size() > 19) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v > max) return std::nullopt;
  return v;
}

Parsed<nlohmann::json> smallObject(const std::string& body) {
  if (body.size() > kMaxSmallBody) return Bad{"the body is longer than 512 bytes"};
  nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return Bad{"the body is not a JSON object"};
  return j;
}

}  // namespace

Parsed<std::string> parseName(const std::string& name) {
  if (name.size() < 3 || name.size() > 16) return Bad{"a name has 3 to 16 characters"};
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return Bad{"a name has only letters, digits, '_' and '-'"};
  return name;
}

Parsed<std::string> parseNameBody(const std::string& body) {
  auto j = smallObject(body);
  if (!j.ok()) return Bad{j.error()};
  const auto& o = j.value();
  auto it = o.find("name");
  if (it == o.end() || !it->is_string()) return Bad{"the body has no \"name\" text"};
  return parseName(it->get<std::string>());
}

Parsed<AchievementReport> parseAchievementBody(const std::string& body) {
  auto j = smallObject(body);
  if (!j.ok()) return Bad{j.error()};
  const auto& o = j.value();
  auto id = o.find("id");
  if (id == o.end() || !id->is_string() || id->get<std::string>().empty() ||
      id->get<std::string>().size() > 64)
    return Bad{"the body has no \"id\" of an achievement"};
  AchievementReport r{id->get<std::string>(), 0};
  if (auto steps = o.find("steps"); steps != o.end()) {
    if (!steps->is_number_integer() || steps->get<int64_t>() < 1 || steps->get<int64_t>() > 1'000'000)
      return Bad{"\"steps\" is a whole number from 1 to 1000000"};
    r.steps = steps->get<int64_t>();
  }
  return r;
}

Parsed<int64_t> parseScore(const std::string& header) {
  if (header.empty()) return Bad{"the claimed score is missing (X-Bitfall-Score)"};
  if (auto v = digits(header, 2147483647)) return *v;
  return Bad{"X-Bitfall-Score is a whole number from 0 to 2147483647"};
}

Parsed<std::string> parseRunKey(const std::string& header) {
  const bool fits =
      header.size() >= 16 && header.size() <= 64 &&
      std::all_of(header.begin(), header.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
  if (header.empty() || fits) return header;
  return Bad{"X-Bitfall-Run-Key is 16 to 64 letters, digits or '-'"};
}

Parsed<int64_t> parseId(const std::string& text) {
  if (auto v = digits(text, INT64_MAX); v && *v > 0) return *v;
  return Bad{"\"" + text.substr(0, 32) + "\" is not an id"};
}

Parsed<std::string> parseBoardName(const std::string& name) {
  if (name == "all") return name;
  if (name.rfind("character/", 0) == 0) {
    const std::string k = name.substr(10);
    if (auto v = digits(k, 99); v && std::to_string(*v) == k) return name;
    return Bad{"a character board is character/K with K from 0 to 99"};
  }
  if (name.rfind("daily/", 0) == 0) {
    const std::string d = name.substr(6);
    auto part = [&](size_t at, size_t n) { return digits(d.substr(at, n), 9999); };
    if (d.size() == 10 && d[4] == '-' && d[7] == '-') {
      auto y = part(0, 4), m = part(5, 2), day = part(8, 2);
      if (y && m && day &&
          std::chrono::year_month_day(std::chrono::year(int(*y)), std::chrono::month(unsigned(*m)),
                                      std::chrono::day(unsigned(*day)))
              .ok())
        return name;
    }
    return Bad{"a daily board is daily/YYYY-MM-DD, a real date"};
  }
  return Bad{"the boards are all, daily/YYYY-MM-DD and character/K"};
}

Parsed<Paging> parsePaging(const std::string& offset, const std::string& limit) {
  Paging p;
  if (!offset.empty()) {
    auto v = digits(offset, 1'000'000);
    if (!v) return Bad{"offset is a whole number from 0 to 1000000"};
    p.offset = *v;
  }
  if (!limit.empty()) {
    auto v = digits(limit, 100);
    if (!v || *v < 1) return Bad{"limit is a whole number from 1 to 100"};
    p.limit = *v;
  }
  return p;
}

std::optional<Credentials> parseBearer(const std::string& header) {
  const std::string prefix = "Bearer ";
  if (header.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string token = header.substr(prefix.size());
  const size_t dot = token.find('.');
  if (dot == std::string::npos) return std::nullopt;
  auto id = digits(token.substr(0, dot), INT64_MAX);
  std::string secret = token.substr(dot + 1);
  if (!id || *id < 1 || secret.size() != 64) return std::nullopt;
  for (char c : secret)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  return Credentials{*id, std::move(secret)};
}

std::string nameKey(const std::string& name) {
  std::string k = name;
  for (char& c : k)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return k;
}

}  // namespace bf::server

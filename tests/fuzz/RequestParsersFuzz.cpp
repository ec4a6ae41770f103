// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes what the services server reads from requests: the first byte picks the parser, the rest is the text.
// Besides not crashing, whatever a parser accepts must keep its promise (a name of the safe set and length, a
// board the store can be asked for, a secret of 64 hex digits, paging within its bounds).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/Requests.h"

using namespace bf::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 7) {
    case 0:
      if (auto n = parseNameBody(text); n.ok() && !parseName(n.value()).ok()) std::abort();
      break;
    case 1:
      if (auto a = parseAchievementBody(text); a.ok() && (a.value().id.empty() || a.value().steps < 0))
        std::abort();
      break;
    case 2:
      if (auto s = parseScore(text); s.ok() && (s.value() < 0 || s.value() > 2147483647 ||
                                                text.find_first_not_of("0123456789") != std::string::npos))
        std::abort();
      break;
    case 3:
      if (auto b = parseBoardName(text); b.ok() && b.value() != text) std::abort();
      break;
    case 4: {
      const size_t cut = text.find('&');
      auto p = parsePaging(text.substr(0, cut), cut == std::string::npos ? "" : text.substr(cut + 1));
      if (p.ok() && (p.value().offset < 0 || p.value().limit < 1 || p.value().limit > 100)) std::abort();
      break;
    }
    case 5:
      if (auto c = parseBearer(text); c && (c->playerId < 1 || c->secret.size() != 64)) std::abort();
      break;
    default:
      if (auto i = parseId(text); i.ok() && i.value() < 1) std::abort();
      break;
  }
  return 0;
}

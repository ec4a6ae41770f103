// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/Outbox.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

// An entry's file: a header line "BFQ1 run KEY SCORE" or "BFQ1 unlock ID 0", then a run's replay bytes.
constexpr const char* kMagic = "BFQ1";
constexpr const char* kSuffix = ".entry";

const char* kindName(OutboxEntry::Kind k) {
  return k == OutboxEntry::Kind::Run ? "run" : "unlock";
}

bool parseEntry(const std::string& bytes, OutboxEntry& e) {
  const size_t eol = bytes.find('\n');
  if (eol == std::string::npos || eol > 200) return false;
  char magic[8] = "", kind[8] = "", key[80] = "";
  long long score = 0;
  if (std::sscanf(bytes.substr(0, eol).c_str(), "%7s %7s %79s %lld", magic, kind, key, &score) != 4)
    return false;
  if (std::string(magic) != kMagic) return false;
  if (std::string(kind) == "run")
    e.kind = OutboxEntry::Kind::Run;
  else if (std::string(kind) == "unlock")
    e.kind = OutboxEntry::Kind::Unlock;
  else
    return false;
  e.key = key;
  e.score = score;
  e.body = bytes.substr(eol + 1);
  return true;
}

}  // namespace

Outbox::Outbox(Log& log, std::string folder) : log_(log), folder_(std::move(folder)) {}

std::string Outbox::pathOf(int64_t number) const {
  return folder_ + fmt::format("/{:010d}", number) + kSuffix;
}

std::string Outbox::newKey() {
  std::random_device device;
  std::string key;
  for (int i = 0; i < 4; ++i) key += fmt::format("{:08x}", uint32_t(device()));
  return key;
}

Status Outbox::add(OutboxEntry e) {
  if (Status s = ensureFolder(folder_); !s) return s;
  const std::vector<OutboxEntry> now = entries();
  e.number = now.empty() ? 1 : now.back().number + 1;
  std::string bytes = fmt::format("{} {} {} {}\n", kMagic, kindName(e.kind), e.key, e.score) + e.body;
  return replaceFile(pathOf(e.number),
                     std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<OutboxEntry> Outbox::entries() {
  std::vector<OutboxEntry> out;
  std::error_code ec;
  for (const auto& f : fs::directory_iterator(folder_, ec)) {
    const std::string name = f.path().filename().string();
    if (name.size() != 10 + std::string(kSuffix).size() || !name.ends_with(kSuffix) ||
        !std::all_of(name.begin(), name.begin() + 10, [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    OutboxEntry e;
    e.number = std::stoll(name.substr(0, 10));
    if (!parseEntry(bytes, e)) {
      log_.warning("[online] " + f.path().string() + " is not an entry to send: set aside as .damaged");
      fs::rename(f.path(), f.path().string() + ".damaged", ec);
      continue;
    }
    out.push_back(std::move(e));
  }
  std::sort(out.begin(), out.end(),
            [](const OutboxEntry& a, const OutboxEntry& b) { return a.number < b.number; });
  return out;
}

void Outbox::remove(const OutboxEntry& e) {
  std::error_code ec;
  fs::remove(pathOf(e.number), ec);
  if (ec) log_.warning("[online] cannot remove " + pathOf(e.number) + ": " + ec.message());
}

}  // namespace bf

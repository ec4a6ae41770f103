// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/Tokens.h"

#include <sodium.h>

#include <stdexcept>

namespace bf::server {
namespace {

std::string hex(const unsigned char* p, size_t n) {
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), p, n);
  out.pop_back();
  return out;
}

void ensureSodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium cannot start");
}

}  // namespace

NewToken makeToken() {
  ensureSodium();
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  NewToken t;
  t.secret = hex(bytes, sizeof bytes);
  sodium_memzero(bytes, sizeof bytes);
  t.hash = hashSecret(t.secret);
  return t;
}

std::string tokenText(int64_t playerId, const std::string& secret) {
  return std::to_string(playerId) + "." + secret;
}

std::string hashSecret(const std::string& secret) {
  ensureSodium();
  unsigned char h[crypto_generichash_BYTES];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                     nullptr, 0);
  return hex(h, sizeof h);
}

bool secretMatches(const std::string& secret, const std::string& storedHash) {
  const std::string h = hashSecret(secret);
  return h.size() == storedHash.size() && sodium_memcmp(h.data(), storedHash.data(), h.size()) == 0;
}

}  // namespace bf::server

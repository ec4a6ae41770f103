// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A player's secret token: "<player id>.<64 hex digits>", 32 random bytes from libsodium. The store keeps
// only its hash (BLAKE2b), which a presented token's hash is compared with in constant time.
#include <string>

namespace bf::server {

struct NewToken {
  std::string secret;  // the 64 hex digits, told to the player once
  std::string hash;    // what the store keeps
};
// Throws when libsodium cannot start (no source of randomness).
NewToken makeToken();
std::string tokenText(int64_t playerId, const std::string& secret);
std::string hashSecret(const std::string& secret);
// Whether `secret` hashes to `storedHash`, in time that does not depend on where they differ.
bool secretMatches(const std::string& secret, const std::string& storedHash);

}  // namespace bf::server

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a recorded run was played with, so that whoever replays it (the game, the services server) can tell a
// recording of another build or other assets: the game build's identifier and a hash of the assets' contents.
#include <string>

namespace bf {

// The version and the source revision the build was configured from, e.g. "0.1+c99466e".
const std::string& buildId();
// 16 hex digits hashing every file under `assetsDir` (its path in the folder and its bytes); computed once
// per folder and process. "" when the folder cannot be read.
std::string assetsContentHash(const std::string& assetsDir);

}  // namespace bf

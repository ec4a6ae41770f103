// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file of a font face found by family name through the system's font configuration (fontconfig), as the
// desktop's other programs find theirs, with a known path as the fallback where fontconfig does not know it.
#include <string>

namespace bf {

struct FontFile {
  std::string path;     // empty when the face is found neither way
  std::string problem;  // why, for the player: the family, the fallback looked at and the package to install
};

FontFile findFontFile(const std::string& family, bool bold, const std::string& fallbackPath);

}  // namespace bf

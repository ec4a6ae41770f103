// SPDX-License-Identifier: GPL-3.0-or-later
// The web build's font look-up (FontLookup.h): a page has no font configuration, and the faces the game needs
// are packed with its assets at the paths the desktop falls back to (see src/platform/web/CMakeLists.txt).
#include <filesystem>

#include "platform/desktop/FontLookup.h"

namespace bf {

FontFile findFontFile(const std::string& family, bool bold, const std::string& fallbackPath) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(fallbackPath, ec)) return {fallbackPath, {}};
  return {{},
          "the font " + family + (bold ? " Bold" : "") + " is not packed with the page (" + fallbackPath +
              " is missing): rebuild it with `make web`"};
}

}  // namespace bf

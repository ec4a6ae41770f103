// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FontLookup.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <filesystem>

namespace bf {
namespace {

// fontconfig always answers with its nearest face; only one of the asked family (and of a file that is there)
// is taken, so that a missing font falls back to the known path rather than to some other family.
std::string fontconfigPath(const std::string& family, bool bold) {
  if (!FcInit()) return {};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  FcChar8* foundFamily = nullptr;
  FcChar8* file = nullptr;
  int weight = 0;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &foundFamily) == FcResultMatch &&
      strcasecmp(reinterpret_cast<const char*>(foundFamily), family.c_str()) == 0 &&
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
      (weight >= FC_WEIGHT_BOLD) == bold && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(reinterpret_cast<const char*>(file), ec))
      path = reinterpret_cast<const char*>(file);
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

}  // namespace

FontFile findFontFile(const std::string& family, bool bold, const std::string& fallbackPath) {
  if (std::string path = fontconfigPath(family, bold); !path.empty()) return {path, {}};
  std::error_code ec;
  if (std::filesystem::is_regular_file(fallbackPath, ec)) return {fallbackPath, {}};
  return {{},
          "the font " + family + (bold ? " Bold" : "") +
              " is not installed (fontconfig does not know it and " + fallbackPath +
              " is missing): install the package fonts-dejavu-core"};
}

}  // namespace bf

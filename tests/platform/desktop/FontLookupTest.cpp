// SPDX-License-Identifier: GPL-3.0-or-later
// The game's font by family through fontconfig, the known path when fontconfig has no such family, and a
// message that says what to install when neither is there.
#include <gtest/gtest.h>

#include "platform/desktop/FontLookup.h"
#include "platform/desktop/GlyphAtlas.h"

namespace bf {
namespace {

TEST(FontLookup, FindsBothFacesOfTheGameFamilyThroughFontconfig) {
  FontFile regular = findFontFile(kFontFamily, false, "/nonexistent/regular.ttf");
  FontFile bold = findFontFile(kFontFamily, true, "/nonexistent/bold.ttf");
  ASSERT_FALSE(regular.path.empty()) << regular.problem;
  ASSERT_FALSE(bold.path.empty()) << bold.problem;
  EXPECT_NE(regular.path, bold.path);
  EXPECT_NE(bold.path.find("Bold"), std::string::npos) << bold.path;
}

TEST(FontLookup, AnUnknownFamilyTakesTheFallbackOrSaysWhatIsMissing) {
  FontFile fallback = findFontFile("No Such Family Bitfall", false, kRegularFontPath);
  EXPECT_EQ(fallback.path, kRegularFontPath);
  EXPECT_TRUE(fallback.problem.empty());

  FontFile missing = findFontFile("No Such Family Bitfall", true, "/nonexistent/bold.ttf");
  EXPECT_TRUE(missing.path.empty());
  EXPECT_NE(missing.problem.find("No Such Family Bitfall Bold"), std::string::npos) << missing.problem;
  EXPECT_NE(missing.problem.find("/nonexistent/bold.ttf"), std::string::npos) << missing.problem;
  EXPECT_NE(missing.problem.find("fonts-dejavu-core"), std::string::npos) << missing.problem;
}

}  // namespace
}  // namespace bf

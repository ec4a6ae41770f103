// SPDX-License-Identifier: GPL-3.0-or-later
// The language shown: chosen, or the environment's as gettext reads it; English for C and for English itself;
// the build's catalogs looked up, and English for what a catalog lacks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "platform/core/InstallLayout.h"
#include "platform/core/Translation.h"

namespace bf {
namespace {

class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
      const char* v = std::getenv(name);
      saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
      unsetenv(name);
    }
  }
  void TearDown() override {
    useLanguage("C", {});
    for (const auto& [name, v] : saved_)
      if (v) setenv(name.c_str(), v->c_str(), 1);
      else unsetenv(name.c_str());
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(TranslationTest, AChosenLanguageShowsItsCatalogAndEnglishWhereItHasNone) {
  EXPECT_EQ(useLanguage("fr", defaultLocaleDir()), "fr");
  EXPECT_EQ(tr("PLAY"), "JOUER");
  EXPECT_EQ(trLabel(u"MAIN MENU"), u"MENU PRINCIPAL");
  EXPECT_EQ(tr("not a text of the game"), "not a text of the game");
  EXPECT_EQ(useLanguage("de", defaultLocaleDir()), "de");
  EXPECT_EQ(trLabel(u"MAIN MENU"), u"HAUPTMENÜ") << "the labels looked up before are forgotten";
  // A language without a catalog reads as English.
  EXPECT_EQ(useLanguage("it", defaultLocaleDir()), "it");
  EXPECT_EQ(tr("PLAY"), "PLAY");
}

TEST_F(TranslationTest, ComposedTextsTakeTheCatalogsPatternAndTheEnglishOneWhereItIsBroken) {
  useLanguage("fr", defaultLocaleDir());
  EXPECT_EQ(trFormat("FULL SCREEN: {}", tr("OFF")), "PLEIN ÉCRAN : NON");
  EXPECT_EQ(trFormat("> {} is now {}", tr("LEFT"), "Q"), "> GAUCHE est maintenant Q");
  // A pattern fmt cannot use, as a catalog could hold one: the English pattern, never an exception.
  useLanguage("broken", BROKEN_LOCALE_DIR);
  EXPECT_EQ(trFormat("FULL SCREEN: {}", tr("OFF")), "FULL SCREEN: NON");
}

TEST_F(TranslationTest, ACatalogIsFoundAsGettextWidensTheLanguage) {
  for (const char* there : {"fr", "fr_CA.UTF-8", "de_AT@euro", "it:es", "es_MX"})
    EXPECT_TRUE(hasCatalog(there, defaultLocaleDir())) << there;
  for (const char* missing : {"it", "pt_BR:ja", "", "f"})
    EXPECT_FALSE(hasCatalog(missing, defaultLocaleDir())) << missing;
}

TEST_F(TranslationTest, EnglishAndCAreTheGamesOwnTexts) {
  for (const char* english : {"C", "POSIX", "C.UTF-8", "en", "en_GB.UTF-8"}) {
    EXPECT_EQ(useLanguage(english, defaultLocaleDir()), "") << english;
    EXPECT_EQ(tr("PLAY"), "PLAY") << english;
  }
}

TEST_F(TranslationTest, TheEnvironmentIsReadAsGettextReadsIt) {
  struct Case {
    const char *lcAll, *lcMessages, *lang, *language, *expected, *play;
  };
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", nullptr, "de_DE.UTF-8", "SPIELEN"},
      {nullptr, "es_ES.UTF-8", "de_DE.UTF-8", nullptr, "es_ES.UTF-8", "JUGAR"},
      {"fr_CA.UTF-8", "es_ES.UTF-8", "de_DE.UTF-8", nullptr, "fr_CA.UTF-8", "JOUER"},
      // LANGUAGE's list comes first, but never under the C locale.
      {nullptr, nullptr, "fr_FR.UTF-8", "it:es", "it:es", "JUGAR"},
      {nullptr, nullptr, "C", "fr", "", "PLAY"},
      {nullptr, nullptr, nullptr, nullptr, "", "PLAY"},
  };
  for (const Case& c : cases) {
    const std::pair<const char*, const char*> vars[] = {
        {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}, {"LANGUAGE", c.language}};
    for (const auto& [name, value] : vars)
      if (value) setenv(name, value, 1);
      else unsetenv(name);
    EXPECT_EQ(useLanguage("", defaultLocaleDir()), c.expected) << c.expected;
    EXPECT_EQ(tr("PLAY"), c.play) << c.expected;
  }
  // The player's choice comes before the environment.
  EXPECT_EQ(useLanguage("fr", defaultLocaleDir()), "fr");
  EXPECT_EQ(tr("PLAY"), "JOUER");
}

}  // namespace
}  // namespace bf

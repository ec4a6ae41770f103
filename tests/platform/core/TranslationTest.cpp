// SPDX-License-Identifier: GPL-3.0-or-later
// The language shown: chosen, or the environment's as gettext reads it; English for C and for English itself;
// the build's catalogs read, English for what they lack, and a damaged catalog refused by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "platform/core/InstallLayout.h"
#include "platform/core/TempFolder.h"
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
      if (v)
        setenv(name.c_str(), v->c_str(), 1);
      else
        unsetenv(name.c_str());
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(TranslationTest, AChosenLanguageShowsItsCatalogAndEnglishWhereItHasNone) {
  LanguageChoice fr = useLanguage("fr", defaultLocaleDir());
  EXPECT_EQ(fr.language, "fr");
  ASSERT_EQ(fr.catalogs.size(), 1u);
  EXPECT_EQ(fr.catalogs[0], (defaultLocaleDir() / "fr/LC_MESSAGES/bitfall.mo").string());
  EXPECT_EQ(tr("PLAY"), "JOUER");
  EXPECT_EQ(trLabel(u"MAIN MENU"), u"MENU PRINCIPAL");
  EXPECT_EQ(tr("not a text of the game"), "not a text of the game");
  EXPECT_EQ(useLanguage("de", defaultLocaleDir()).language, "de");
  EXPECT_EQ(trLabel(u"MAIN MENU"), u"HAUPTMENÜ") << "the labels looked up before are forgotten";
  // A language without a catalog reads as English.
  LanguageChoice it = useLanguage("it", defaultLocaleDir());
  EXPECT_EQ(it.language, "it");
  EXPECT_TRUE(it.catalogs.empty());
  EXPECT_EQ(tr("PLAY"), "PLAY");
}

TEST_F(TranslationTest, ALanguageIsWidenedAsGettextWidensItAndAListFillsInFromItsNextEntries) {
  for (const char* there : {"fr_CA.UTF-8", "de_AT@euro", "es_MX"})
    EXPECT_EQ(useLanguage(there, defaultLocaleDir()).catalogs.size(), 1u) << there;
  // The first entry with a catalog gives its texts; the next ones give what it lacks.
  LanguageChoice list = useLanguage("it:broken:other", FIXTURE_LOCALE_DIR);
  EXPECT_EQ(list.catalogs.size(), 2u);
  EXPECT_EQ(tr("OFF"), "NON");
  EXPECT_EQ(tr("ON"), "EIN");
}

TEST_F(TranslationTest, ADamagedCatalogIsRefusedByNameAndTheTextsStayEnglish) {
  TempFolder dir("bitfall-locale");
  const std::filesystem::path root = dir.path();
  std::ifstream good(std::string(FIXTURE_LOCALE_DIR) + "/broken/LC_MESSAGES/bitfall.mo", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 60u);
  const std::pair<const char*, std::string> damaged[] = {
      {"cut", bytes.substr(0, 60)}, {"short", bytes.substr(0, 10)}, {"text", "msgid \"OFF\"\n"}};
  for (const auto& [name, content] : damaged) {
    std::filesystem::create_directories(root / name / "LC_MESSAGES");
    std::ofstream(root / name / "LC_MESSAGES/bitfall.mo", std::ios::binary) << content;
  }
  const std::pair<const char*, const char*> expected[] = {{"cut", "lies outside the file"},
                                                          {"short", "its header is cut short"},
                                                          {"text", "not a gettext catalog"}};
  for (const auto& [name, why] : expected) {
    LanguageChoice c = useLanguage(name, root);
    EXPECT_TRUE(c.catalogs.empty()) << name;
    ASSERT_EQ(c.problems.size(), 1u) << name;
    EXPECT_NE(c.problems[0].find((root / name / "LC_MESSAGES/bitfall.mo").string()), std::string::npos)
        << c.problems[0];
    EXPECT_NE(c.problems[0].find(why), std::string::npos) << c.problems[0];
    EXPECT_EQ(tr("OFF"), "OFF") << name;
  }
}

TEST_F(TranslationTest, ComposedTextsTakeTheCatalogsPatternAndTheEnglishOneWhereItIsBroken) {
  useLanguage("fr", defaultLocaleDir());
  EXPECT_EQ(trFormat("FULL SCREEN: {}", tr("OFF")), "PLEIN ÉCRAN : NON");
  EXPECT_EQ(trFormat("> {} is now {}", tr("LEFT"), "Q"), "> GAUCHE est maintenant Q");
  // A pattern fmt cannot use, as a catalog could hold one: the English pattern, never an exception.
  useLanguage("broken", FIXTURE_LOCALE_DIR);
  EXPECT_EQ(trFormat("FULL SCREEN: {}", tr("OFF")), "FULL SCREEN: NON");
}

TEST_F(TranslationTest, EnglishAndCAreTheGamesOwnTexts) {
  for (const char* english : {"C", "POSIX", "C.UTF-8", "en", "en_GB.UTF-8"}) {
    EXPECT_EQ(useLanguage(english, defaultLocaleDir()).language, "") << english;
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
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    EXPECT_EQ(useLanguage("", defaultLocaleDir()).language, c.expected) << c.expected;
    EXPECT_EQ(tr("PLAY"), c.play) << c.expected;
  }
  // The player's choice comes before the environment.
  EXPECT_EQ(useLanguage("fr", defaultLocaleDir()).language, "fr");
  EXPECT_EQ(tr("PLAY"), "JOUER");
}

}  // namespace
}  // namespace bf

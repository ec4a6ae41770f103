// SPDX-License-Identifier: GPL-3.0-or-later
// What the API reads from requests (each case: the text and the value, or the start of the 400's message),
// the tokens and the rate limits.
#include <gtest/gtest.h>

#include "server/RateLimiter.h"
#include "server/Requests.h"
#include "server/Tokens.h"

namespace bf::server {
namespace {

TEST(Requests, NamesAndTheirBodies) {
  struct Case {
    std::string body;
    std::string nameOrError;
  } cases[] = {
      {R"({"name": "Ada"})", "Ada"},
      {R"({"name": "zero_cool-1999ab"})", "zero_cool-1999ab"},
      {R"({"name": "Al"})", "a name has 3 to 16"},
      {R"({"name": "seventeen_chars_x"})", "a name has 3 to 16"},
      {R"({"name": "Ada Lovelace"})", "a name has only"},
      {R"({"name": "Ad\u00e9"})", "a name has only"},
      {R"({"name": "<b>x</b>"})", "a name has only"},
      {R"({"name": 3})", "the body has no \"name\""},
      {R"({"nom": "Ada"})", "the body has no \"name\""},
      {R"(["Ada"])", "the body is not a JSON object"},
      {R"({"name": "Ada")", "the body is not a JSON object"},
      {"", "the body is not a JSON object"},
      {R"({"name": ")" + std::string(600, 'a') + "\"}", "the body is longer than 512"},
  };
  for (const Case& c : cases) {
    auto p = parseNameBody(c.body);
    if (p.ok())
      EXPECT_EQ(p.value(), c.nameOrError) << c.body;
    else
      EXPECT_EQ(p.error().rfind(c.nameOrError, 0), 0u) << c.body << " gave " << p.error();
  }
  EXPECT_EQ(nameKey("ZeRo_Cool"), "zero_cool");
}

TEST(Requests, ScoresIdsBoardsAndPaging) {
  EXPECT_EQ(parseScore("0").value(), 0);
  EXPECT_EQ(parseScore("2147483647").value(), 2147483647);
  for (const char* bad : {"", "-1", "2147483648", "1e3", " 5", "5 ", "0x10", "99999999999999999999999"})
    EXPECT_FALSE(parseScore(bad).ok()) << bad;
  EXPECT_EQ(parseRunKey("").value(), "");
  EXPECT_EQ(parseRunKey("0123456789abcdef").value(), "0123456789abcdef");
  for (const char* bad : {"short", "0123456789abcdef ", "0123456789abcde/", "0123456789abcdef'--"})
    EXPECT_FALSE(parseRunKey(bad).ok()) << bad;
  EXPECT_FALSE(parseRunKey(std::string(65, 'a')).ok());
  EXPECT_EQ(parseId("42").value(), 42);
  for (const char* bad : {"0", "abc", "-3", "4.5", "", "99999999999999999999"})
    EXPECT_FALSE(parseId(bad).ok()) << bad;
  for (const char* good : {"all", "character/0", "character/2", "daily/2027-01-03", "daily/2024-02-29"})
    EXPECT_TRUE(parseBoardName(good).ok()) << good;
  for (const char* bad :
       {"", "All", "character/", "character/01", "character/100", "character/x", "daily/2027-02-30",
        "daily/2027-1-3", "daily/2023-02-29", "daily/../all", "all/extra"})
    EXPECT_FALSE(parseBoardName(bad).ok()) << bad;
  auto p = parsePaging("", "");
  EXPECT_EQ(p.value().offset, 0);
  EXPECT_EQ(p.value().limit, 20);
  EXPECT_EQ(parsePaging("40", "100").value().offset, 40);
  for (auto [o, l] : {std::pair{"-1", ""}, {"", "0"}, {"", "101"}, {"x", ""}, {"1000001", ""}})
    EXPECT_FALSE(parsePaging(o, l).ok()) << o << " " << l;
}

TEST(Requests, AchievementReports) {
  EXPECT_EQ(parseAchievementBody(R"({"id": "bf_ach_god"})").value().steps, 0);
  EXPECT_EQ(parseAchievementBody(R"({"id": "bf_ach_x", "steps": 5})").value().steps, 5);
  for (const char* bad : {R"({"id": ""})", R"({"steps": 5})", R"({"id": "x", "steps": 0})",
                          R"({"id": "x", "steps": 2.5})", R"({"id": "x", "steps": "5"})", "null"})
    EXPECT_FALSE(parseAchievementBody(bad).ok()) << bad;
}

TEST(Tokens, OnlyTheHashIsKeptAndOnlyTheRightSecretMatchesIt) {
  NewToken t = makeToken();
  EXPECT_EQ(t.secret.size(), 64u);
  EXPECT_EQ(t.hash.find(t.secret), std::string::npos);
  EXPECT_TRUE(secretMatches(t.secret, t.hash));
  std::string wrong = t.secret;
  wrong[63] = wrong[63] == '0' ? '1' : '0';
  EXPECT_FALSE(secretMatches(wrong, t.hash));
  EXPECT_FALSE(secretMatches(t.secret, t.hash.substr(1)));
  EXPECT_NE(makeToken().secret, t.secret);

  auto creds = parseBearer("Bearer " + tokenText(12, t.secret));
  ASSERT_TRUE(creds);
  EXPECT_EQ(creds->playerId, 12);
  EXPECT_EQ(creds->secret, t.secret);
  for (const std::string& bad : std::vector<std::string>{
           "", "Bearer", "Basic 12." + t.secret, "Bearer 12" + t.secret, "Bearer 0." + t.secret,
           "Bearer x." + t.secret, "Bearer 12." + t.secret + "0", "Bearer 12." + std::string(64, 'G')})
    EXPECT_FALSE(parseBearer(bad)) << bad;
}

TEST(RateLimiter, BurstsThenTheRateAndEachKeyOnItsOwn) {
  RateLimiter limit(2, 3);  // two a second, bursts of three
  auto t = RateLimiter::Clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.allow("a", t));
  EXPECT_FALSE(limit.allow("a", t));
  EXPECT_GT(limit.retryAfter("a", t), 0.4);
  EXPECT_TRUE(limit.allow("b", t));
  EXPECT_TRUE(limit.allow("a", t + std::chrono::milliseconds(500)));
  EXPECT_FALSE(limit.allow("a", t + std::chrono::milliseconds(500)));
}

}  // namespace
}  // namespace bf::server

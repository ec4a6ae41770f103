// SPDX-License-Identifier: GPL-3.0-or-later
// The online client's outbox: entries come back in the order they were added, whole (a replay's bytes, NUL
// and all), numbered past the highest one left; a damaged file is set aside with a warning and the rest still
// go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "platform/core/Log.h"
#include "platform/services/Outbox.h"

namespace bf {
namespace {

OutboxEntry run(int64_t score, std::string body) {
  OutboxEntry e;
  e.kind = OutboxEntry::Kind::Run;
  e.key = Outbox::newKey();
  e.score = score;
  e.body = std::move(body);
  return e;
}

TEST(Outbox, EntriesComeBackInOrderAndWhole) {
  test::TempDir dir;
  Log log;
  Outbox box(log, dir.str() + "/Outbox");
  EXPECT_TRUE(box.entries().empty()) << "no folder yet is an empty outbox";
  const std::string replay("BFRP\0\nbytes\n", 12);
  ASSERT_TRUE(box.add(run(7, replay)));
  OutboxEntry unlock;
  unlock.kind = OutboxEntry::Kind::Unlock;
  unlock.key = "bf_ach_brand_yourself";
  ASSERT_TRUE(box.add(unlock));
  ASSERT_TRUE(box.add(run(9, "BFRP")));
  auto got = box.entries();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].body, replay);
  EXPECT_EQ(got[0].score, 7);
  EXPECT_EQ(got[0].key.size(), 32u);
  EXPECT_EQ(got[1].kind, OutboxEntry::Kind::Unlock);
  EXPECT_EQ(got[1].key, "bf_ach_brand_yourself");
  EXPECT_EQ(got[2].score, 9);
  EXPECT_NE(got[0].key, got[2].key) << "each run has a key of its own";

  box.remove(got[0]);
  box.remove(got[2]);
  ASSERT_TRUE(box.add(run(11, "BFRP")));
  got = box.entries();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_GT(got[1].number, got[0].number) << "a new entry goes after those left";
}

TEST(Outbox, ADamagedEntryIsSetAsideAndTheRestStillGo) {
  test::TempDir dir;
  Log log;
  Outbox box(log, dir.str() + "/Outbox");
  ASSERT_TRUE(box.add(run(1, "BFRP")));
  std::ofstream(dir.str() + "/Outbox/0000000002.entry") << "not an entry";
  ASSERT_TRUE(box.add(run(3, "BFRP")));
  auto got = box.entries();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].score, 1);
  EXPECT_EQ(got[1].score, 3);
  EXPECT_TRUE(std::filesystem::exists(dir.str() + "/Outbox/0000000002.entry.damaged"));
}

}  // namespace
}  // namespace bf

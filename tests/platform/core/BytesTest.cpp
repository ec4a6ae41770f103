// SPDX-License-Identifier: GPL-3.0-or-later
// The little-endian writer and reader the save files and the replays are made of.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/core/Bytes.h"

namespace bf::test {
namespace {

TEST(Bytes, EveryKindOfValueComesBackAsItWasWrittenLowByteFirst) {
  ByteWriter w;
  w.put(int32_t(-2));
  w.put(uint16_t(0x1234));
  w.put(std::numeric_limits<uint64_t>::max());
  w.put(1.0f);
  w.put(-0.5);
  w.putBytes("ok");
  EXPECT_EQ((std::vector<uint8_t>(w.out.begin(), w.out.begin() + 6)),
            (std::vector<uint8_t>{0xfe, 0xff, 0xff, 0xff, 0x34, 0x12}));
  EXPECT_EQ((std::vector<uint8_t>(w.out.begin() + 14, w.out.begin() + 18)),
            (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3f}));

  ByteReader r(w.out);
  int32_t i = 0;
  uint16_t u = 0;
  uint64_t big = 0;
  float f = 0;
  double d = 0;
  std::string_view text;
  ASSERT_TRUE(r.get(i, "a") && r.get(u, "b") && r.get(big, "c") && r.get(f, "d") && r.get(d, "e") &&
              r.getBytes(2, text, "f"));
  EXPECT_EQ(i, -2);
  EXPECT_EQ(u, 0x1234);
  EXPECT_EQ(big, std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(d, -0.5);
  EXPECT_EQ(text, "ok");
  EXPECT_TRUE(r.done());
}

// Reading past the end fails, names the length and the piece, and every read after the first failure fails
// too (so a format can read on and look at the error once), keeping the first message.
TEST(Bytes, TheFirstFailureIsKeptAndNamesWhereTheFileEnded) {
  const std::vector<uint8_t> bytes = {1, 2, 3};
  ByteReader r(bytes);
  uint16_t a = 0;
  uint32_t b = 0;
  uint8_t c = 0;
  EXPECT_TRUE(r.get(a, "count"));
  EXPECT_FALSE(r.get(b, "frame"));
  EXPECT_EQ(r.error(), "cut short at byte 3, in the frame");
  EXPECT_FALSE(r.get(c, "tail")) << "the byte that is left is not read after a failure";
  EXPECT_EQ(r.error(), "cut short at byte 3, in the frame");
  EXPECT_EQ(r.pos(), 2u);
  EXPECT_EQ(b, 0u) << "nothing is written on failure";
}

}  // namespace
}  // namespace bf::test

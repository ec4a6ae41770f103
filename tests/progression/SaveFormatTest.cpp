// SPDX-License-Identifier: GPL-3.0-or-later
// The byte layout of the three save files, and the reader's refusal of anything that is not exactly that
// layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>

#include "SaveTestUtil.h"
#include "progression/SaveClasses.h"
#include "progression/SaveFormat.h"

namespace bf::test {
namespace {

Result<SaveRecord> decode(const Bytes& b) {
  return decodeSaveRecord(b, gameSaveClasses());
}

// Where each piece of the class record sits, by file.
struct Layout {
  // The offsets are literal numbers, not computed from the writer's output, so a writer and a
  // reader that drift together still fail here. They chain: for prog.data the 15-letter class name
  // ends at 99 + 15 = 114, the four-byte count puts the names at 118, and nine 4-byte values from
  // 227 end at 263.
  const char* file;
  Bytes bytes;  // as our writer makes them, for the fixture's values
  std::string_view className;
  int32_t memberCount;
  size_t countAt, namesAt, binaryTypesAt, primitiveTypesAt, libraryIdAt, valuesAt, messageEndAt;
  // One code per member, in member order: 8 for an int32, 11 for a float, 1 for a bool.
  Bytes primitiveTypes;
};

std::vector<Layout> layouts() {
  return {
      {"prog.data", encodeRecord(fixtureProgression()), "ProgressionData", 9, 114, 118, 205, 214, 223, 227,
       263, Bytes(9, 8)},
      {"char.data",
       encodeRecord(fixtureChoice()),
       "ChoiceData",
       11,
       109,
       113,
       221,
       232,
       243,
       247,
       288,
       {8, 8, 8, 11, 11, 11, 8, 8, 8, 8, 1}},
      {"settings.data",
       encodeRecord(fixtureSettings()),
       "SettingsData",
       3,
       111,
       115,
       145,
       148,
       151,
       155,
       167,
       {11, 11, 11}},
  };
}

TEST(SaveFormat, EveryFileHasTheLayoutPieceByPiece) {
  const std::string_view library = kSaveLibraryName;
  for (const Layout& l : layouts()) {
    SCOPED_TRACE(l.file);
    const Bytes& b = l.bytes;
    ASSERT_EQ(b.size(), l.messageEndAt + 1);
    // The common 93 bytes: header (root 1, header -1, version 1.0) and the library record (id 2).
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(i32At(b, 1), 1);
    EXPECT_EQ(i32At(b, 5), -1);
    EXPECT_EQ(i32At(b, 9), 1);
    EXPECT_EQ(i32At(b, 13), 0);
    EXPECT_EQ(b[17], 12);
    EXPECT_EQ(i32At(b, 18), 2);
    EXPECT_EQ(b[22], 70);
    EXPECT_EQ(std::string(b.begin() + 23, b.begin() + 93), library);
    // The class record.
    EXPECT_EQ(b[93], 5);
    EXPECT_EQ(i32At(b, 94), 1);
    EXPECT_EQ(b[98], l.className.size());
    EXPECT_EQ(std::string(b.begin() + 99, b.begin() + 99 + long(l.className.size())), l.className);
    EXPECT_EQ(99 + l.className.size(), l.countAt);
    EXPECT_EQ(i32At(b, l.countAt), l.memberCount);
    EXPECT_EQ(l.binaryTypesAt - l.namesAt, [&] {
      size_t n = 0;
      for (const auto& m : decode(b).value().cls->members) n += 1 + m.name.size();
      return n;
    }());
    EXPECT_EQ(Bytes(b.begin() + long(l.binaryTypesAt), b.begin() + long(l.primitiveTypesAt)),
              Bytes(size_t(l.memberCount), 0));
    EXPECT_EQ(Bytes(b.begin() + long(l.primitiveTypesAt), b.begin() + long(l.libraryIdAt)), l.primitiveTypes);
    EXPECT_EQ(i32At(b, l.libraryIdAt), 2);
    EXPECT_EQ(l.libraryIdAt + 4, l.valuesAt);
    EXPECT_EQ(b[l.messageEndAt], 11);
  }
}

TEST(SaveFormat, MemberNamesAreTheFieldNamesInOrder) {
  const Bytes b = encodeRecord(fixtureProgression());
  size_t at = 118;
  for (const char* name : {"Speed", "Control", "ItemDraw", "Bounciness", "Breakability", "Rockets", "Lives",
                           "UpgradePoints", "TotalPoints"}) {
    ASSERT_EQ(b[at], std::strlen(name));
    EXPECT_EQ(std::string(b.begin() + long(at) + 1, b.begin() + long(at) + 1 + long(std::strlen(name))),
              name);
    at += 1 + std::strlen(name);
  }
  EXPECT_EQ(at, 205u);
}

// Values are packed in member order with no padding. ChoiceData has three ints from 247, three
// floats from 259, four ints from 271 and a one-byte bool at 287, so adding or moving a member
// shifts everything after it.
TEST(SaveFormat, ValuesSitAtTheirOffsets) {
  const Bytes prog = encodeRecord(fixtureProgression());
  const int32_t progValues[] = {1, 2, 3, 4, 5, 6, 7, 1234, 98765};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(i32At(prog, 227 + 4 * i), progValues[i]) << i;

  const Bytes choice = encodeRecord(fixtureChoice());
  EXPECT_EQ(i32At(choice, 247), 2);
  EXPECT_EQ(i32At(choice, 251), 3);
  EXPECT_EQ(i32At(choice, 255), 1);
  EXPECT_EQ(f32At(choice, 259), 1.5f);
  EXPECT_EQ(f32At(choice, 263), 0.75f);
  EXPECT_EQ(f32At(choice, 267), 2.25f);
  EXPECT_EQ(i32At(choice, 271), 4);
  EXPECT_EQ(i32At(choice, 275), 2);
  EXPECT_EQ(i32At(choice, 279), 3);
  EXPECT_EQ(i32At(choice, 283), 5);
  EXPECT_EQ(choice[287], 1);

  const Bytes settings = encodeRecord(fixtureSettings());
  EXPECT_EQ(f32At(settings, 155), 0.8f);
  EXPECT_EQ(f32At(settings, 159), 0.5f);
  EXPECT_EQ(f32At(settings, 163), 0.25f);
}

// A bool takes one byte whatever its value, so both records are 289 bytes long and can be compared
// byte by byte.
TEST(SaveFormat, FirstTimeChangesOnlyByte287) {
  ChoiceData d = fixtureChoice();
  d.FirstTime = false;
  const Bytes off = encodeRecord(d);
  d.FirstTime = true;
  const Bytes on = encodeRecord(d);
  ASSERT_EQ(off.size(), 289u);
  ASSERT_EQ(on.size(), 289u);
  for (size_t i = 0; i < off.size(); ++i)
    if (i != 287) {
      EXPECT_EQ(off[i], on[i]) << "byte " << i;
    }
  EXPECT_EQ(off[287], 0);
  EXPECT_EQ(on[287], 1);
}

TEST(SaveFormat, FullVolumesAreThreeTimes0000803F) {
  SettingsData d;
  d.MasterVol = d.MusicVol = d.SoundFXVol = 1.0f;
  const Bytes b = encodeRecord(d);
  // 1.0f has the bits 0x3F800000, and the file holds them with the lowest byte first.
  const Bytes one{0x00, 0x00, 0x80, 0x3F};
  for (long at : {155, 159, 163}) EXPECT_EQ(Bytes(b.begin() + at, b.begin() + at + 4), one) << at;
}

// The fixtures were written by an independent script: both writers must make the same bytes, and the reader
// must read the script's files as the values it was given.
TEST(SaveFormat, MatchesAnIndependentWriterBothWays) {
  EXPECT_EQ(encodeRecord(fixtureProgression()), fixtureBytes("prog.data"));
  EXPECT_EQ(encodeRecord(fixtureChoice()), fixtureBytes("char.data"));
  EXPECT_EQ(encodeRecord(fixtureSettings()), fixtureBytes("settings.data"));

  auto prog = decode(fixtureBytes("prog.data"));
  ASSERT_TRUE(prog) << prog.error();
  EXPECT_EQ(recordFrom<ProgressionData>(*prog), fixtureProgression());
  auto choice = decode(fixtureBytes("char.data"));
  ASSERT_TRUE(choice) << choice.error();
  EXPECT_EQ(recordFrom<ChoiceData>(*choice), fixtureChoice());
  auto settings = decode(fixtureBytes("settings.data"));
  ASSERT_TRUE(settings) << settings.error();
  EXPECT_EQ(recordFrom<SettingsData>(*settings), fixtureSettings());
}

// Values a field may hold at all come back exactly: the ends of the 32-bit range, a negative zero, the
// smallest and the largest floats.
TEST(SaveFormat, ExtremeValuesComeBackBitForBit) {
  ProgressionData p;
  p.UpgradePoints = INT32_MIN;
  p.TotalPoints = INT32_MAX;
  p.Lives = 1000;
  auto prog = decode(encodeRecord(p));
  ASSERT_TRUE(prog) << prog.error();
  EXPECT_EQ(recordFrom<ProgressionData>(*prog), p);
  SettingsData d;
  d.MasterVol = -0.0f;
  d.MusicVol = FLT_TRUE_MIN;
  d.SoundFXVol = -FLT_MAX;
  auto back = decode(encodeRecord(d));
  ASSERT_TRUE(back) << back.error();
  SettingsData r = recordFrom<SettingsData>(*back);
  EXPECT_TRUE(std::signbit(r.MasterVol) && r.MasterVol == 0.0f);
  EXPECT_EQ(r.MusicVol, FLT_TRUE_MIN);
  EXPECT_EQ(r.SoundFXVol, -FLT_MAX);
}

// A character or upgrade value outside its field's range (huge ones drive the player's motion to infinity) is
// refused as a damaged file is, naming the field, the value, the range and the byte; the ends of a range
// pass.
TEST(SaveFormat, ValuesOutsideTheirFieldsRangeAreRefused) {
  struct Case {
    const char* what;
    std::function<void(ChoiceData&, ProgressionData&)> set;
    const char* says;  // empty: read
  } cases[] = {
      {"the largest values",
       [](ChoiceData& c, ProgressionData& p) {
         c.ShapeType = 2, c.ShapeIndex = 255, c.Speed = 100, c.Control = 100, c.ItemDraw = 100,
         c.Lives = 1000;
         p.Speed = 1000;
       },
       ""},
      {"a huge Control", [](ChoiceData& c, ProgressionData&) { c.Control = 3e38f; },
       "byte 263: the value of Control is 3e+38; it must be from 0 to 100"},
      {"a negative Speed", [](ChoiceData& c, ProgressionData&) { c.Speed = -1; },
       "byte 259: the value of Speed is -1; it must be from 0 to 100"},
      {"a fourth shape", [](ChoiceData& c, ProgressionData&) { c.ShapeType = 3; },
       "byte 247: the value of ShapeType is 3; it must be from 0 to 2"},
      {"lives in the billions", [](ChoiceData& c, ProgressionData&) { c.Lives = 2000000000; },
       "the value of Lives is 2000000000; it must be from 0 to 1000"},
      {"an upgrade level in the millions", [](ChoiceData&, ProgressionData& p) { p.Control = 5000000; },
       "byte 231: the value of Control is 5000000; it must be from 0 to 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChoiceData choice = fixtureChoice();
    ProgressionData prog = fixtureProgression();
    c.set(choice, prog);
    auto readChoice = decode(encodeRecord(choice));
    auto readProg = decode(encodeRecord(prog));
    if (std::string(c.says).empty()) {
      EXPECT_TRUE(readChoice) << readChoice.error();
      EXPECT_TRUE(readProg) << readProg.error();
      continue;
    }
    const std::string why = !readChoice ? readChoice.error() : !readProg ? readProg.error() : "";
    EXPECT_NE(readChoice.ok(), readProg.ok());
    EXPECT_THAT(why, ::testing::HasSubstr(c.says));
  }
}

TEST(SaveFormat, ARecordOfAnotherGameClassIsReadAsThatClass) {
  auto r = decode(fixtureBytes("char.data"));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->cls->name, "ChoiceData");
  // Classes are told apart by the address of their SaveClass, so the record must point at the
  // shared object that saveClassOf gives, not at a copy. This is how a loader can notice that a
  // file holds another class.
  EXPECT_NE(r->cls, &saveClassOf<ProgressionData>());
}

TEST(SaveFormat, EveryCutShortFileIsRefused) {
  for (const char* file : {"prog.data", "char.data", "settings.data"}) {
    const Bytes whole = fixtureBytes(file);
    // n runs from 0, the empty file, to one byte short of the whole, so the loss of the message
    // end alone is covered too.
    for (size_t n = 0; n < whole.size(); ++n) {
      auto r = decode(Bytes(whole.begin(), whole.begin() + long(n)));
      EXPECT_FALSE(r) << file << " cut to " << n << " bytes";
    }
  }
}

// One byte of each piece changed (lowest bit, then highest bit): refused, and the message names the piece. (A
// changed class name makes a record of another class: see below.)
TEST(SaveFormat, AChangedByteInAnyPieceIsRefusedAndNamed) {
  struct Case {
    size_t at;
    const char* piece;
  };
  const Case cases[] = {
      {0, "first record type"},  {1, "root object id"},
      {5, "header id"},          {9, "major version"},
      {13, "minor version"},     {17, "second record type"},
      {18, "library id"},        {22, "library name"},
      {50, "library name"},      {93, "third record type"},
      {94, "object id"},         {114, "member count"},
      {118, "member name"},      {121, "member name"},
      {204, "member name"},      {205, "binary type"},
      {213, "binary type"},      {214, "primitive type"},
      {222, "primitive type"},   {223, "library id of the class"},
      {263, "last record type"},
  };
  const Bytes good = fixtureBytes("prog.data");
  for (const Case& c : cases) {
    for (uint8_t mask : {uint8_t(0x01), uint8_t(0x80)}) {
      Bytes b = good;
      b[c.at] ^= mask;
      auto r = decode(b);
      ASSERT_FALSE(r) << "byte " << c.at << " ^ " << int(mask);
      EXPECT_NE(r.error().find(c.piece), std::string::npos) << "byte " << c.at << ": " << r.error();
    }
  }
}

TEST(SaveFormat, ABoolOtherThan0Or1IsRefused) {
  Bytes b = fixtureBytes("char.data");
  b[287] = 2;
  auto r = decode(b);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "byte 287: the value of FirstTime is 2, not 0 or 1");
}

// String lengths are checked before the text is used.
TEST(SaveFormat, BadStringLengthsAreRefused) {
  struct Case {
    const char* what;
    size_t at;  // the length byte: of the last member name, "TotalPoints", or of the class name
    Bytes length;
    const char* expect;
  };
  // 0x7f is 127, and 194 + 127 lies beyond the 264 bytes. The five groups ending in 0x07 make
  // 2147483647, the largest int32; a last group of 0x7f would need 35 bits. 0x8b 0x00 is 11 again,
  // the right length spelt in two bytes, and is refused so that a length has one spelling. 0xff
  // 0x7f is 16383.
  const Case cases[] = {
      {"points past the end", 193, {0x7f}, "past the end of the file"},
      {"a huge length in five groups", 193, {0xff, 0xff, 0xff, 0xff, 0x07}, "past the end of the file"},
      {"more than five groups", 193, {0xff, 0xff, 0xff, 0xff, 0x7f}, "not a valid length"},
      {"needless groups", 193, {0x8b, 0x00}, "needless groups"},
      {"the class name past the end", 98, {0xff, 0x7f}, "past the end of the file"},
  };
  const Bytes good = fixtureBytes("prog.data");
  // Makes sure that 193 still is the length byte of "TotalPoints" (11 letters). If the layout
  // moves, the cases would otherwise damage some other piece.
  ASSERT_EQ(good[193], 11);
  for (const Case& c : cases) {
    // Swaps the single length byte for the case's bytes and keeps the rest, so a longer length
    // shifts what follows instead of overwriting letters.
    Bytes b(good.begin(), good.begin() + long(c.at));
    b.insert(b.end(), c.length.begin(), c.length.end());
    b.insert(b.end(), good.begin() + long(c.at) + 1, good.end());
    auto r = decode(b);
    ASSERT_FALSE(r) << c.what;
    EXPECT_NE(r.error().find(c.expect), std::string::npos) << c.what << ": " << r.error();
    // rfind with start 0 finds the text only at the very beginning. The position reported is that
    // of the length's first byte, not of the place where reading would have run out.
    EXPECT_EQ(r.error().rfind("byte " + std::to_string(c.at) + ":", 0), 0u) << c.what << ": " << r.error();
  }
}

TEST(SaveFormat, OtherShapesOfFileAreRefused) {
  const Bytes good = fixtureBytes("prog.data");
  struct Case {
    const char* what;
    Bytes bytes;
    const char* expect;
  };
  Bytes trailing = good;
  trailing.push_back(0);
  Bytes oversized = good;
  // The added bytes are zeros after a whole record, so this file also has trailing bytes. The
  // message expected below is about the size, so the size must be checked first.
  oversized.resize(kMaxSaveFileSize + 1);
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"a byte after the message end", trailing, "1 more bytes after the end of the record"},
      {"larger than a save file can be", oversized, "more than a save file can be"},
      {"text", Bytes{'{', '"', 'a', '"', ':', '1', '}'}, "first record type"},
  };
  for (const Case& c : cases) {
    auto r = decode(c.bytes);
    ASSERT_FALSE(r) << c.what;
    EXPECT_NE(r.error().find(c.expect), std::string::npos) << c.what << ": " << r.error();
  }
}

// A whole record of a class the game does not save is read, without its values, whatever its members are.
TEST(SaveFormat, AWholeRecordOfAClassTheGameDoesNotSaveIsReadWithoutValues) {
  Bytes renamed = fixtureBytes("prog.data");
  renamed[104] ^= 0x01;  // "ProgressionData" -> "ProgrdssionData"
  struct Case {
    const char* what;
    Bytes bytes;
    std::string_view className;
  };
  const Case cases[] = {
      {"members of every kind", otherDataRecord(), "OtherData"},
      {"no members", otherClassRecord("Empty", {}, {}), "Empty"},
      {"a game class's members under another name",
       encodeSaveRecord(SaveClass{"SomethingElse", saveClassOf<ProgressionData>().members},
                        std::vector<SaveValue>(9, int32_t(0))),
       "SomethingElse"},
      {"a changed letter in the class name", renamed, "ProgrdssionData"},
      {"every fixed-size type",
       otherClassRecord("Sizes",
                        {{"b", 2},
                         {"d", 6},
                         {"s", 7},
                         {"l", 9},
                         {"sb", 10},
                         {"f", 11},
                         {"ts", 12},
                         {"dt", 13},
                         {"us", 14},
                         {"ui", 15},
                         {"ul", 16}},
                        Bytes(1 + 8 + 2 + 8 + 1 + 4 + 8 + 8 + 2 + 4 + 8, 0)),
       "Sizes"},
      {"one-, two- and three-byte chars",
       otherClassRecord("Chars", {{"a", 3}, {"b", 3}, {"c", 3}}, {'x', 0xc3, 0xa9, 0xe2, 0x82, 0xac}),
       "Chars"},
  };
  for (const Case& c : cases) {
    auto r = decode(c.bytes);
    ASSERT_TRUE(r) << c.what << ": " << r.error();
    EXPECT_EQ(r->cls, nullptr) << c.what;
    EXPECT_EQ(r->className, c.className) << c.what;
  }
}

// Only a whole record counts as one of another class: a damaged one is refused like any damaged file.
TEST(SaveFormat, ADamagedRecordOfAnotherClassIsRefusedAndNamed) {
  const Bytes good = otherDataRecord();
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(decode(Bytes(good.begin(), good.begin() + long(n)))) << "cut to " << n << " bytes";

  const size_t countAt = 93 + 5 + 1 + 9;  // after the record type, the object id and "OtherData"
  const size_t valuesEnd = good.size() - 1;
  auto changed = [&](size_t at, uint8_t v) {
    Bytes b = good;
    b.at(at) = v;
    return b;
  };
  Bytes trailing = good;
  trailing.push_back(0);
  // One member "Name" whose binary type (byte 117) says String: its value would be a record of its own.
  Bytes stringMember = otherClassRecord("OtherData", {{"Name", 8}}, {1, 0, 0, 0});
  stringMember.at(117) = 1;
  struct Case {
    const char* what;
    Bytes bytes;
    const char* expect;
  };
  const Case cases[] = {
      {"a byte after the message end", trailing, "1 more bytes after the end of the record"},
      {"a member count past the file", changed(countAt, 200),
       "the member count 200 does not fit in the file"},
      {"a negative member count", changed(countAt + 3, 0x80), "does not fit in the file"},
      {"one member fewer than there are", changed(countAt, 7), "the binary type is 4, expected 0"},
      {"a member that is a string", stringMember, "byte 117: the binary type is 1, expected 0"},
      {"a primitive type that is no value", otherClassRecord("OtherData", {{"Name", 18}}, {1, 'x'}),
       "the primitive type is 18, which is no type of value"},
      {"a bool of 2", otherClassRecord("OtherData", {{"Done", 1}}, {2}), "a bool value is 2, not 0 or 1"},
      {"a char that is not UTF-8", otherClassRecord("OtherData", {{"Initial", 3}}, {0xa9}),
       "a char value does not begin as UTF-8 does"},
      {"a char cut in the middle", otherClassRecord("OtherData", {{"Initial", 3}}, {0xe2, 'x', 'y'}),
       "a char value is not whole UTF-8"},
      {"the message end missing", Bytes(good.begin(), good.begin() + long(valuesEnd)), "cut short"},
  };
  for (const Case& c : cases) {
    auto r = decode(c.bytes);
    ASSERT_FALSE(r) << c.what;
    EXPECT_NE(r.error().find(c.expect), std::string::npos) << c.what << ": " << r.error();
  }
}

}  // namespace
}  // namespace bf::test

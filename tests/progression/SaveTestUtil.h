// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the save tests: whole files as bytes, little-endian numbers at an offset, and the records held
// by the fixture files of tests/fixtures/saves/ (written by an independent script from the byte layout).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "FileBytes.h"
#include "progression/ChoiceData.h"
#include "progression/ProgressionData.h"
#include "progression/SettingsData.h"

namespace bf::test {

inline Bytes fixtureBytes(const std::string& name) {
  return readBytes(fixturePath("saves/" + name));
}

inline int32_t i32At(const Bytes& b, size_t at) {
  uint32_t u = uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
               uint32_t(b.at(at + 3)) << 24;
  int32_t v;
  std::memcpy(&v, &u, 4);
  return v;
}

inline float f32At(const Bytes& b, size_t at) {
  int32_t i = i32At(b, at);
  float f;
  std::memcpy(&f, &i, 4);
  return f;
}

inline ProgressionData fixtureProgression() {
  ProgressionData d;
  d.Speed = 1, d.Control = 2, d.ItemDraw = 3, d.Bounciness = 4, d.Breakability = 5, d.Rockets = 6,
  d.Lives = 7;
  d.UpgradePoints = 1234, d.TotalPoints = 98765;
  return d;
}

inline ChoiceData fixtureChoice() {
  ChoiceData d;
  d.ShapeType = 2, d.ShapeIndex = 3, d.HighlightIndex = 1, d.Speed = 1.5f, d.Control = 0.75f,
  d.ItemDraw = 2.25f;
  d.Bounciness = 4, d.Breakability = 2, d.Glitches = 3, d.Lives = 5, d.FirstTime = true;
  return d;
}

inline SettingsData fixtureSettings() {
  SettingsData d;
  d.MasterVol = 0.8f, d.MusicVol = 0.5f, d.SoundFXVol = 0.25f;
  return d;
}

// A record of a class the game does not save, built byte by byte: the common 93 bytes, then the class record
// with `members` (name and primitive type code, names under 128 bytes) and `values` as the raw bytes.
struct OtherMember {
  std::string name;
  uint8_t type;
};

inline Bytes otherClassRecord(const std::string& className, const std::vector<OtherMember>& members,
                              const Bytes& values) {
  Bytes b = fixtureBytes("prog.data");
  b.resize(93);
  auto text = [&](const std::string& s) {
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  };
  auto i32 = [&](int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
  };
  b.push_back(5);
  i32(1);
  text(className);
  i32(int32_t(members.size()));
  for (const OtherMember& m : members) text(m.name);
  for (size_t i = 0; i < members.size(); ++i) b.push_back(0);
  for (const OtherMember& m : members) b.push_back(m.type);
  i32(2);
  b.insert(b.end(), values.begin(), values.end());
  b.push_back(11);
  return b;
}

// "OtherData": a class of another program with members of its own, one of each kind of value a member can be
// (Int32, Int64, Double, Boolean, Byte, Char "é" in two bytes, Decimal "12.5" as text, DateTime).
inline Bytes otherDataRecord() {
  return otherClassRecord("OtherData",
                          {{"Level", 8},
                           {"Score", 9},
                           {"Ratio", 6},
                           {"Done", 1},
                           {"Tier", 2},
                           {"Initial", 3},
                           {"Price", 5},
                           {"When", 13}},
                          {7,    0,    0,    0,                               // Level
                           1,    2,    3,    4,    5,    6,    7,    8,       // Score
                           0,    0,    0,    0,    0,    0,    0xf0, 0x3f,    // Ratio 1.0
                           1,                                                 // Done
                           200,                                               // Tier
                           0xc3, 0xa9,                                        // Initial
                           4,    '1',  '2',  '.',  '5',                       // Price
                           0,    0x40, 0x1f, 0x5c, 0x6b, 0x9f, 0xd8, 0x08});  // When
}

}  // namespace bf::test

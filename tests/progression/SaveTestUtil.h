#pragma once
// Helpers for the save tests: whole files as bytes, little-endian numbers at an offset, and the records held by
// the fixture files of tests/fixtures/saves/ (written by an independent script from the byte layout).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "progression/ChoiceData.h"
#include "progression/ProgressionData.h"
#include "progression/SettingsData.h"

namespace bf::test {

using Bytes = std::vector<uint8_t>;

inline Bytes readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes fixtureBytes(const std::string& name) { return readBytes(fixturePath("saves/" + name)); }

inline int32_t i32At(const Bytes& b, size_t at) {
  uint32_t u = uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 | uint32_t(b.at(at + 3)) << 24;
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

// The files in the folder, by name (to see that no temporary file is left behind).
inline std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline ProgressionData fixtureProgression() {
  ProgressionData d;
  d.Speed = 1, d.Control = 2, d.ItemDraw = 3, d.Bounciness = 4, d.Breakability = 5, d.Rockets = 6, d.Lives = 7;
  d.UpgradePoints = 1234, d.TotalPoints = 98765;
  return d;
}

inline ChoiceData fixtureChoice() {
  ChoiceData d;
  d.ShapeType = 2, d.ShapeIndex = 3, d.HighlightIndex = 1, d.Speed = 1.5f, d.Control = 0.75f, d.ItemDraw = 2.25f;
  d.Bounciness = 4, d.Breakability = 2, d.Glitches = 3, d.Lives = 5, d.FirstTime = true;
  return d;
}

inline SettingsData fixtureSettings() {
  SettingsData d;
  d.MasterVol = 0.8f, d.MusicVol = 0.5f, d.SoundFXVol = 0.25f;
  return d;
}

}  // namespace bf::test

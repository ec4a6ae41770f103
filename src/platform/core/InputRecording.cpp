// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/InputRecording.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Bytes.h"

namespace bf {
namespace {

constexpr char kMagic[4] = {'B', 'F', 'R', 'P'};
constexpr uint64_t kMaxFileBytes = 256ull << 20;

uint32_t fnv1a(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

// A text: u16 length, then its bytes.
void putText(ByteWriter& w, const std::string& s) {
  w.put(uint16_t(s.size()));
  w.putBytes(s);
}

bool getText(ByteReader& r, std::string& s) {
  uint16_t len;
  std::string_view text;
  if (!r.get(len, "text") || !r.getBytes(len, text, "text")) return false;
  s = text;
  return true;
}

void putFrame(ByteWriter& w, const InputFrame& f) {
  w.put(f.delta);
  w.put(f.input.keysDown);
  w.put(f.input.keysHeld);
  w.put(f.input.keysUp);
  w.put(f.input.pointer);
  w.put(f.input.touches);
  w.put(f.input.position.x);
  w.put(f.input.position.y);
  w.put(f.input.window);
}

bool getFrame(ByteReader& r, InputFrame& f) {
  const char* piece = "frame";
  return r.get(f.delta, piece) && r.get(f.input.keysDown, piece) && r.get(f.input.keysHeld, piece) &&
         r.get(f.input.keysUp, piece) && r.get(f.input.pointer, piece) && r.get(f.input.touches, piece) &&
         r.get(f.input.position.x, piece) && r.get(f.input.position.y, piece) && r.get(f.input.window, piece);
}

}  // namespace

std::vector<uint8_t> encodeRecording(const InputRecording& r) {
  ByteWriter w;
  w.putBytes(std::string_view(kMagic, 4));
  w.put(InputRecording::kVersion);
  w.put(r.seed);
  w.put(r.clock.time);
  w.put(r.clock.unscaledTime);
  w.put(r.clock.accumulator);
  w.put(r.clock.frames);
  w.put(r.clock.steps);
  w.put(r.clock.timeScale);
  w.put(r.clock.fixedStep);
  w.put(uint16_t(r.values.size()));
  for (const auto& [name, value] : r.values) {
    putText(w, name);
    putText(w, value);
  }
  std::vector<std::pair<uint32_t, const InputFrame*>> runs;
  for (const InputFrame& f : r.frames) {
    if (!runs.empty() && *runs.back().second == f)
      ++runs.back().first;
    else
      runs.emplace_back(1, &f);
  }
  w.put(uint32_t(runs.size()));
  for (const auto& [count, frame] : runs) {
    w.put(count);
    putFrame(w, *frame);
  }
  w.put(fnv1a(w.out.data(), w.out.size()));
  return w.out;
}

Result<InputRecording> decodeRecording(const std::vector<uint8_t>& bytes, uint32_t maxFrames) {
  if (bytes.size() < 10 || std::memcmp(bytes.data(), kMagic, 4) != 0) return Error{"is not a Bitfall replay"};
  uint16_t version = uint16_t(bytes[4] | bytes[5] << 8);
  if (version != InputRecording::kVersion)
    return Error{"is a replay of format version " + std::to_string(version) + "; this Bitfall plays version " +
                 std::to_string(InputRecording::kVersion) + " only"};
  size_t body = bytes.size() - 4;
  uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= uint32_t(bytes[body + i]) << (8 * i);
  if (fnv1a(bytes.data(), body) != stored) return Error{"is damaged (its checksum does not match)"};
  ByteReader r(std::span<const uint8_t>(bytes).subspan(6, body - 6));
  InputRecording rec;
  uint16_t valueCount;
  Clock::State& c = rec.clock;
  const char* head = "head";
  if (!r.get(rec.seed, head) || !r.get(c.time, head) || !r.get(c.unscaledTime, head) ||
      !r.get(c.accumulator, head) || !r.get(c.frames, head) || !r.get(c.steps, head) ||
      !r.get(c.timeScale, head) || !r.get(c.fixedStep, head) || !r.get(valueCount, head))
    return Error{"is cut short"};
  if (!(c.fixedStep > 0 && c.timeScale >= 0 && c.accumulator >= 0)) return Error{"is damaged (its clock)"};
  for (uint16_t i = 0; i < valueCount; ++i) {
    std::string name, value;
    if (!getText(r, name) || !getText(r, value)) return Error{"is cut short in its values"};
    rec.values[name] = value;
  }
  uint32_t runs;
  if (!r.get(runs, "frame count") || runs > InputRecording::kMaxFrames) return Error{"is damaged (its frame count)"};
  for (uint32_t i = 0; i < runs; ++i) {
    uint32_t count;
    InputFrame f;
    if (!r.get(count, "frame") || !getFrame(r, f)) return Error{"is cut short in its frames"};
    if (count == 0 || rec.frames.size() + count > InputRecording::kMaxFrames)
      return Error{"is damaged (a frame repeat count)"};
    if (rec.frames.size() + count > maxFrames)
      return Error{"is longer than " + std::to_string(maxFrames) + " frames"};
    if (!(f.delta >= 0 && f.delta <= 1)) return Error{"is damaged (a frame time out of range)"};
    rec.frames.insert(rec.frames.end(), count, f);
  }
  if (!r.done()) return Error{"is damaged (bytes after its frames)"};
  return rec;
}

Result<InputRecording> readRecordingFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return Error{"replay " + path + " is not a file"};
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Error{"replay " + path + " cannot be opened"};
  auto size = uint64_t(in.tellg());
  if (size > kMaxFileBytes) return Error{"replay " + path + " is too large to be a replay"};
  std::vector<uint8_t> bytes(size);
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
    return Error{"replay " + path + " cannot be read"};
  auto rec = decodeRecording(bytes);
  if (!rec) return Error{"replay " + path + " " + rec.error()};
  return rec;
}

}  // namespace bf

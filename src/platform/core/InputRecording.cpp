// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/InputRecording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/core/Bytes.h"
#include "platform/core/RegularFile.h"

namespace bf {
namespace {

constexpr char kMagic[4] = {'B', 'F', 'R', 'P'};
constexpr size_t kFrameBytes = 21, kRunBytes = 4 + kFrameBytes;
// A recording holds at most InputRecording::kMaxFrames (a day of play), and no more than an hour of it plus
// 64 frames for each byte of the file: a real run's frames vary (a window's deltas differ from frame to
// frame), so its file grows with it, while a long stretch of equal frames in a tiny file is a file made to
// tie a replay up.
constexpr uint64_t kMaxFrames = InputRecording::kMaxFrames;
constexpr uint64_t kFreeFrames = 3600 * 60, kFramesPerByte = 64;
// The largest file read: a day of frames that all differ.
constexpr uint64_t kMaxFileBytes = kMaxFrames * kRunBytes;
// The clock a recording starts from: a year of game time, and as many frames and steps as a year can hold.
constexpr double kMaxClockSeconds = 366.0 * 24 * 3600;
constexpr uint64_t kMaxClockCount = 10'000'000'000ull;
constexpr float kMaxTimeScale = 1e6f;

uint32_t fnv1a(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  // The multiplication is meant to wrap modulo 2^32.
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

namespace {

bool within(double v, double low, double high) {
  return v >= low && v <= high;
}  // false for NaN

// Whether the clock a recording starts from is one the engine can run on.
bool saneClock(const Clock::State& c) {
  return within(c.fixedStep, 1e-4, 1) && within(c.timeScale, 0, kMaxTimeScale) &&
         within(c.accumulator, 0, double(c.fixedStep) * Clock::kMaxStepsPerFrame) &&
         within(c.time, 0, kMaxClockSeconds) && within(c.unscaledTime, 0, kMaxClockSeconds) &&
         c.frames <= kMaxClockCount && c.steps <= kMaxClockCount;
}

bool saneFrame(const InputFrame& f) {
  return within(f.delta, 0, Clock::kMaxFrameDelta) && std::isfinite(f.input.position.x) &&
         std::isfinite(f.input.position.y);
}

}  // namespace

Result<InputRecording> decodeRecording(std::span<const uint8_t> bytes, uint64_t maxFrames) {
  if (bytes.size() < 10 || std::memcmp(bytes.data(), kMagic, 4) != 0) return Error{"is not a Bitfall replay"};
  uint16_t version = uint16_t(bytes[4] | bytes[5] << 8);
  if (version != InputRecording::kVersion)
    return Error{"is a replay of format version " + std::to_string(version) +
                 "; this Bitfall plays version " + std::to_string(InputRecording::kVersion) + " only"};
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
  if (!saneClock(c)) return Error{"is damaged (its clock is out of range)"};
  for (uint16_t i = 0; i < valueCount; ++i) {
    std::string name, value;
    if (!getText(r, name) || !getText(r, value)) return Error{"is cut short in its values"};
    rec.values[name] = value;
  }
  uint32_t runs;
  if (!r.get(runs, "frame count") || runs > r.remaining() / kRunBytes)
    return Error{"is damaged (its count of frames)"};
  const uint64_t allowed = std::min(kMaxFrames, kFreeFrames + kFramesPerByte * bytes.size());
  uint64_t frames = 0;
  std::vector<std::pair<uint32_t, InputFrame>> read(runs);
  for (auto& [count, f] : read) {
    if (!r.get(count, "frame") || !getFrame(r, f)) return Error{"is cut short in its frames"};
    if (count == 0) return Error{"is damaged (a frame repeat count)"};
    if (!saneFrame(f)) return Error{"is damaged (a frame's time or pointer out of range)"};
    frames += count;
    if (frames > maxFrames && maxFrames < allowed)
      return Error{"is longer than " + std::to_string(maxFrames) + " frames"};
    if (frames > allowed)
      return Error{"is damaged: it asks for more frames than a replay of its size can hold (" +
                   std::to_string(allowed) + ")"};
  }
  if (!r.done()) return Error{"is damaged (bytes after its frames)"};
  if (frames == 0) return Error{"holds no frames: there is nothing to play"};
  rec.frames.reserve(frames);
  for (const auto& [count, f] : read) rec.frames.insert(rec.frames.end(), count, f);
  return rec;
}

Result<InputRecording> readRecordingFile(const std::string& path) {
  auto bytes = readRegularFile(path, kMaxFileBytes);
  if (!bytes) return Error{"replay " + path + " cannot be read: " + bytes.error()};
  auto rec = decodeRecording(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  if (!rec) return Error{"replay " + path + " " + rec.error()};
  return rec;
}

}  // namespace bf

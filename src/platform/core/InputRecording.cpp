// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/InputRecording.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace bf {
namespace {

constexpr char kMagic[4] = {'B', 'F', 'R', 'P'};
constexpr uint64_t kMaxFileBytes = 256ull << 20;

uint32_t fnv1a(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

class Writer {
public:
  std::vector<uint8_t> out;
  template <class T>
  void put(T v) {
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(uint8_t(uint64_t(v) >> (8 * i)));
  }
  void putFloat(float f) { put(std::bit_cast<uint32_t>(f)); }
  void putDouble(double d) { put(std::bit_cast<uint64_t>(d)); }
  void putText(const std::string& s) {
    put(uint16_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
};

class Reader {
public:
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  template <class T>
  bool get(T& v) {
    if (n_ - at_ < sizeof(T)) return false;
    uint64_t x = 0;
    for (size_t i = 0; i < sizeof(T); ++i) x |= uint64_t(p_[at_ + i]) << (8 * i);
    at_ += sizeof(T);
    v = T(x);
    return true;
  }
  bool getFloat(float& f) {
    uint32_t u;
    if (!get(u)) return false;
    f = std::bit_cast<float>(u);
    return true;
  }
  bool getDouble(double& d) {
    uint64_t u;
    if (!get(u)) return false;
    d = std::bit_cast<double>(u);
    return true;
  }
  bool getText(std::string& s) {
    uint16_t len;
    if (!get(len) || n_ - at_ < len) return false;
    s.assign(reinterpret_cast<const char*>(p_ + at_), len);
    at_ += len;
    return true;
  }
  bool done() const { return at_ == n_; }

private:
  const uint8_t* p_;
  size_t n_, at_ = 0;
};

void putFrame(Writer& w, const InputFrame& f) {
  w.putFloat(f.delta);
  w.put(f.input.keysDown);
  w.put(f.input.keysHeld);
  w.put(f.input.keysUp);
  w.put(f.input.pointer);
  w.put(f.input.touches);
  w.putFloat(f.input.position.x);
  w.putFloat(f.input.position.y);
}

bool getFrame(Reader& r, InputFrame& f) {
  return r.getFloat(f.delta) && r.get(f.input.keysDown) && r.get(f.input.keysHeld) && r.get(f.input.keysUp) &&
         r.get(f.input.pointer) && r.get(f.input.touches) && r.getFloat(f.input.position.x) &&
         r.getFloat(f.input.position.y);
}

}  // namespace

std::vector<uint8_t> encodeRecording(const InputRecording& r) {
  Writer w;
  w.out.assign(std::begin(kMagic), std::end(kMagic));
  w.put(InputRecording::kVersion);
  w.put(r.seed);
  w.putDouble(r.clock.time);
  w.putDouble(r.clock.unscaledTime);
  w.putDouble(r.clock.accumulator);
  w.put(r.clock.frames);
  w.put(r.clock.steps);
  w.putFloat(r.clock.timeScale);
  w.putFloat(r.clock.fixedStep);
  w.put(uint16_t(r.values.size()));
  for (const auto& [name, value] : r.values) {
    w.putText(name);
    w.putText(value);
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
  Reader r(bytes.data() + 6, body - 6);
  InputRecording rec;
  uint16_t valueCount;
  Clock::State& c = rec.clock;
  if (!r.get(rec.seed) || !r.getDouble(c.time) || !r.getDouble(c.unscaledTime) || !r.getDouble(c.accumulator) ||
      !r.get(c.frames) || !r.get(c.steps) || !r.getFloat(c.timeScale) || !r.getFloat(c.fixedStep) ||
      !r.get(valueCount))
    return Error{"is cut short"};
  if (!(c.fixedStep > 0 && c.timeScale >= 0 && c.accumulator >= 0)) return Error{"is damaged (its clock)"};
  for (uint16_t i = 0; i < valueCount; ++i) {
    std::string name, value;
    if (!r.getText(name) || !r.getText(value)) return Error{"is cut short in its values"};
    rec.values[name] = value;
  }
  uint32_t runs;
  if (!r.get(runs) || runs > InputRecording::kMaxFrames) return Error{"is damaged (its frame count)"};
  for (uint32_t i = 0; i < runs; ++i) {
    uint32_t count;
    InputFrame f;
    if (!r.get(count) || !getFrame(r, f)) return Error{"is cut short in its frames"};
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

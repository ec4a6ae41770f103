// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recording of the input a stretch of play received, frame by frame, with the seed it started from and
// named values the game keeps beside it (what a run was played with, how it ended), and its file format.
//
// File, little endian: "BFRP", u16 version, u64 seed, the clock's state at the start (f64 time, f64 unscaled
// time, f64 physics accumulator, u64 frames, u64 steps, f32 time scale, f32 fixed step), u16 count of named
// values, each as u16 length + bytes for the name and then the value, u32 count of runs, each run a u32
// repeat count and one frame (f32 delta, u16 keys down, u16 keys held, u16 keys up, u8 pointer bits, u8
// touches, f32 x, f32 y, u8 window bits), then a u32 FNV-1a checksum of all that comes before it. Equal
// frames in a row are stored once, so a headless run of steady input is a few bytes per change.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Result.h"

namespace bf {

struct InputFrame {
  float delta = 0;  // the frame's real delta, as the clock took it
  InputSnapshot input;
  bool operator==(const InputFrame&) const = default;
};

struct InputRecording {
  // 3: a run's seed seeds a course and a cosmetic random source, so a file of 2 or before meets another
  // course.
  static constexpr uint16_t kVersion = 3;
  // Far above any real run (an hour at 60 frames a second is 216,000), so a damaged count cannot ask for
  // gigabytes.
  static constexpr uint64_t kMaxFrames = 24ull * 3600 * 60;  // a day of play at 60 frames a second
  uint64_t seed = 0;
  Clock::State clock;
  std::map<std::string, std::string> values;
  std::vector<InputFrame> frames;

  std::string value(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  }
};

std::vector<uint8_t> encodeRecording(const InputRecording& r);
// The recording in `bytes`; an error saying what is wrong (another version, a cut or damaged file, more than
// `maxFrames` frames) otherwise. Every count and value is checked before it is used: the clock it starts from
// must be one the engine can run on, each frame's delta within the clock's clamp, and the number of frames at
// least one and within what a recording of its size can hold (see InputRecording.cpp), so that a small file
// cannot tie a replay up for hours.
Result<InputRecording> decodeRecording(std::span<const uint8_t> bytes,
                                       uint64_t maxFrames = InputRecording::kMaxFrames);
// Reads (RegularFile.h) and decodes a recording file; every error names the file.
Result<InputRecording> readRecordingFile(const std::string& path);

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Little-endian binary files, written and read a value at a time: the save files and the replays are both
// made of these. The reader checks every length against what is left, keeps the first failure (every later
// read fails too) and says at which byte and in which piece of the file it happened; nothing it does is sized
// by the input.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace bf {

class ByteWriter {
 public:
  template <std::integral T>
  void put(T v) {
    auto u = static_cast<std::make_unsigned_t<T>>(v);
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(uint8_t(u >> (8 * i)));
  }
  // __builtin_bit_cast is std::bit_cast, which the web build's libc++ lacks.
  void put(float v) { put(__builtin_bit_cast(uint32_t, v)); }
  void put(double v) { put(__builtin_bit_cast(uint64_t, v)); }
  void putBytes(std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }

  std::vector<uint8_t> out;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool failed() const { return !error_.empty(); }
  // The first failure: "cut short at byte N, in the PIECE" or what fail()/failAt() were given.
  const std::string& error() const { return error_; }
  size_t pos() const { return pos_; }
  size_t remaining() const { return bytes_.size() - pos_; }
  bool done() const { return pos_ == bytes_.size(); }

  bool fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }
  bool failAt(size_t at, const std::string& what) { return fail("byte " + std::to_string(at) + ": " + what); }

  // `piece` names what is being read, for the message when the file ends first.
  template <std::integral T>
  bool get(T& v, const char* piece) {
    if (!need(sizeof(T), piece)) return false;
    std::make_unsigned_t<T> u = 0;
    for (size_t i = 0; i < sizeof(T); ++i) u |= std::make_unsigned_t<T>(bytes_[pos_ + i]) << (8 * i);
    v = static_cast<T>(u);
    pos_ += sizeof(T);
    return true;
  }
  bool get(float& v, const char* piece) { return getAs<uint32_t>(v, piece); }
  bool get(double& v, const char* piece) { return getAs<uint64_t>(v, piece); }
  // The next n bytes, as a view into the input.
  bool getBytes(size_t n, std::string_view& s, const char* piece) {
    if (!need(n, piece)) return false;
    s = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return true;
  }
  bool skip(size_t n, const char* piece) {
    if (!need(n, piece)) return false;
    pos_ += n;
    return true;
  }
  // A byte already read.
  uint8_t byteAt(size_t at) const { return bytes_[at]; }

 private:
  template <class U, class F>
  bool getAs(F& v, const char* piece) {
    U u;
    if (!get(u, piece)) return false;
    v = __builtin_bit_cast(F, u);
    return true;
  }
  bool need(size_t n, const char* piece) {
    if (failed()) return false;
    if (remaining() < n)
      return fail("cut short at byte " + std::to_string(bytes_.size()) + ", in the " + piece);
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  std::string error_;
};

}  // namespace bf

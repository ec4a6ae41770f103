// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/SaveFormat.h"

#include <cassert>
#include <cmath>
#include <string>

#include "platform/core/Bytes.h"
#include "platform/core/Format.h"

namespace bf {

namespace {

// Record types, object ids and versions of the one layout a save file has.
constexpr uint8_t kHeaderRecord = 0;
constexpr uint8_t kClassWithMembersAndTypes = 5;
constexpr uint8_t kMessageEnd = 11;
constexpr uint8_t kBinaryLibrary = 12;
constexpr uint8_t kBinaryTypePrimitive = 0;
constexpr int32_t kRootId = 1;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;
constexpr int32_t kLibraryId = 2;

// A length-prefixed string: the length in bytes in 7-bit groups, low group first, then the text.
void putString(ByteWriter& w, std::string_view s) {
  assert(s.size() <= 0x7fffffffu);
  auto n = uint32_t(s.size());
  while (n >= 0x80) {
    w.put(uint8_t(n | 0x80));
    n >>= 7;
  }
  w.put(uint8_t(n));
  w.putBytes(s);
}

}  // namespace

std::string rangeProblem(const SaveMember& m, double value) {
  if (value >= m.range.low && value <= m.range.high) return {};
  auto shown = [&](double v) {
    return m.type == SaveType::Int32 ? std::to_string(int64_t(v)) : formatFloat(float(v));
  };
  return "the value of " + std::string(m.name) + " is " + shown(value) + "; it must be from " +
         shown(m.range.low) + " to " + shown(m.range.high);
}

namespace {

// The file's cursor, with the format's strings and the checks of values the layout fixes.
class Reader : public ByteReader {
 public:
  using ByteReader::ByteReader;

  // A length-prefixed string; the text is a view into the file.
  bool string(const char* piece, std::string_view& s) {
    size_t start = pos();
    uint32_t length = 0;
    for (int group = 0;; ++group) {
      uint8_t b;
      if (!get(b, piece)) return false;
      if (group == 4 && b > 0x07)
        return failAt(start, std::string("the length of the ") + piece + " is not a valid length");
      length |= uint32_t(b & 0x7f) << (7 * group);
      if (!(b & 0x80)) {
        if (group > 0 && b == 0)
          return failAt(start, std::string("the length of the ") + piece + " has needless groups");
        break;
      }
    }
    if (length > remaining())
      return failAt(start, std::string("the ") + piece + " is " + std::to_string(length) +
                               " bytes long, past the end of the file");
    return getBytes(length, s, piece);
  }

  bool expectU8(const char* piece, uint8_t want) {
    size_t at = pos();
    uint8_t v;
    if (!get(v, piece)) return false;
    if (v != want)
      return failAt(at, std::string("the ") + piece + " is " + std::to_string(v) + ", expected " +
                            std::to_string(want));
    return true;
  }
  bool expectI32(const char* piece, int32_t want) {
    size_t at = pos();
    int32_t v;
    if (!get(v, piece)) return false;
    if (v != want)
      return failAt(at, std::string("the ") + piece + " is " + std::to_string(v) + ", expected " +
                            std::to_string(want));
    return true;
  }
  bool expectString(const char* piece, std::string_view want) {
    size_t at = pos();
    std::string_view s;
    if (!string(piece, s)) return false;
    if (s != want)
      return failAt(at, std::string("the ") + piece + " is \"" + shownText(s) + "\", expected \"" +
                            std::string(want) + "\"");
    return true;
  }
};

// Primitive type codes of the format that the game's own classes do not use.
enum class OtherType : uint8_t {
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int64 = 9,
  SByte = 10,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16
};

// Bytes of a value of a fixed size for primitive type `t`; 0 for the two of varying size (Char, Decimal) and
// for codes that are no type of value.
size_t fixedSizeOf(uint8_t t) {
  switch (t) {
    case uint8_t(SaveType::Boolean):
    case uint8_t(OtherType::Byte):
    case uint8_t(OtherType::SByte):
      return 1;
    case uint8_t(OtherType::Int16):
    case uint8_t(OtherType::UInt16):
      return 2;
    case uint8_t(SaveType::Int32):
    case uint8_t(SaveType::Single):
    case uint8_t(OtherType::UInt32):
      return 4;
    case uint8_t(OtherType::Double):
    case uint8_t(OtherType::Int64):
    case uint8_t(OtherType::TimeSpan):
    case uint8_t(OtherType::DateTime):
    case uint8_t(OtherType::UInt64):
      return 8;
    default:
      return 0;
  }
}

bool isValueType(uint8_t t) {
  return fixedSizeOf(t) > 0 || t == uint8_t(OtherType::Char) || t == uint8_t(OtherType::Decimal);
}

// One value of primitive type `t` (checked by isValueType): a bool is 0 or 1, a char one UTF-8 encoded UTF-16
// unit (one to three bytes), a decimal its text as a length-prefixed string.
void skipValue(Reader& r, uint8_t t) {
  const size_t at = r.pos();
  if (t == uint8_t(OtherType::Decimal)) {
    std::string_view text;
    r.string("values", text);
    return;
  }
  if (t == uint8_t(OtherType::Char)) {
    uint8_t lead = 0;
    if (!r.get(lead, "values")) return;
    size_t more = 0;
    if ((lead & 0xe0) == 0xc0) {
      more = 1;
    } else if ((lead & 0xf0) == 0xe0) {
      more = 2;
    } else if (lead >= 0x80) {
      r.failAt(at, "a char value does not begin as UTF-8 does");
      return;
    }
    for (size_t i = 0; i < more; ++i) {
      uint8_t next = 0;
      if (r.get(next, "values") && (next & 0xc0) != 0x80) r.failAt(at, "a char value is not whole UTF-8");
    }
    return;
  }
  if (t == uint8_t(SaveType::Boolean)) {
    uint8_t v = 0;
    if (r.get(v, "values") && v > 1) r.failAt(at, "a bool value is " + std::to_string(v) + ", not 0 or 1");
    return;
  }
  r.skip(fixedSizeOf(t), "values");
}

// The rest of a class record whose class is none the reader was given: the game takes nothing from it, but it
// must still be a whole record of plain values (every class a save file holds has only those) to be told
// apart from a damaged file.
void skipOtherClassMembers(Reader& r) {
  const size_t countAt = r.pos();
  int32_t count = 0;
  if (!r.get(count, "member count")) return;
  // Every member takes at least a name's length byte, its two type bytes and a byte of value.
  if (count < 0 || size_t(count) > r.remaining() / 4) {
    r.failAt(countAt, "the member count " + std::to_string(count) + " does not fit in the file");
    return;
  }
  const auto n = size_t(count);
  for (size_t i = 0; i < n; ++i) {
    std::string_view name;
    r.string("member name", name);
  }
  for (size_t i = 0; i < n; ++i) r.expectU8("binary type", kBinaryTypePrimitive);
  const size_t typesAt = r.pos();
  for (size_t i = 0; i < n; ++i) {
    const size_t at = r.pos();
    uint8_t t = 0;
    if (r.get(t, "primitive type") && !isValueType(t))
      r.failAt(at, "the primitive type is " + std::to_string(t) + ", which is no type of value");
  }
  r.expectI32("library id of the class", kLibraryId);
  for (size_t i = 0; i < n && !r.failed(); ++i) skipValue(r, r.byteAt(typesAt + i));
}

// The record's last byte, and nothing after it.
Status expectEnd(Reader& r) {
  r.expectU8("last record type", kMessageEnd);
  if (r.failed()) return Status::fail(r.error());
  if (r.remaining() > 0)
    return Status::fail("byte " + std::to_string(r.pos()) + ": " + std::to_string(r.remaining()) +
                        " more bytes after the end of the record");
  return {};
}

}  // namespace

std::vector<uint8_t> encodeSaveRecord(const SaveClass& cls, std::span<const SaveValue> values) {
  assert(values.size() == cls.members.size() && values.size() <= kMaxSaveMembers);
  ByteWriter w;
  w.put(kHeaderRecord);
  w.put(kRootId);
  w.put(kHeaderId);
  w.put(kMajorVersion);
  w.put(kMinorVersion);

  w.put(kBinaryLibrary);
  w.put(kLibraryId);
  putString(w, kSaveLibraryName);

  w.put(kClassWithMembersAndTypes);
  w.put(kRootId);
  putString(w, cls.name);
  w.put(int32_t(cls.members.size()));
  for (const SaveMember& m : cls.members) putString(w, m.name);
  for (size_t i = 0; i < cls.members.size(); ++i) w.put(kBinaryTypePrimitive);
  for (const SaveMember& m : cls.members) w.put(uint8_t(m.type));
  w.put(kLibraryId);
  for (size_t i = 0; i < values.size(); ++i) {
    switch (cls.members[i].type) {
      case SaveType::Int32:
        w.put(std::get<int32_t>(values[i]));
        break;
      case SaveType::Single:
        w.put(std::get<float>(values[i]));
        break;
      case SaveType::Boolean:
        w.put(uint8_t(std::get<bool>(values[i]) ? 1 : 0));
        break;
    }
  }
  w.put(kMessageEnd);
  return std::move(w.out);
}

Result<SaveRecord> decodeSaveRecord(std::span<const uint8_t> bytes, std::span<const SaveClass* const> known) {
  if (bytes.size() > kMaxSaveFileSize)
    return Error{"the file is " + std::to_string(bytes.size()) + " bytes, more than a save file can be (" +
                 std::to_string(kMaxSaveFileSize) + ")"};
  if (bytes.empty()) return Error{"the file is empty"};
  Reader r(bytes);

  r.expectU8("first record type", kHeaderRecord);
  r.expectI32("root object id", kRootId);
  r.expectI32("header id", kHeaderId);
  r.expectI32("major version", kMajorVersion);
  r.expectI32("minor version", kMinorVersion);

  r.expectU8("second record type", kBinaryLibrary);
  r.expectI32("library id", kLibraryId);
  r.expectString("library name", kSaveLibraryName);

  r.expectU8("third record type", kClassWithMembersAndTypes);
  r.expectI32("object id", kRootId);
  std::string_view className;
  if (!r.string("class name", className)) return Error{r.error()};
  const SaveClass* cls = nullptr;
  for (const SaveClass* k : known)
    if (k->name == className) cls = k;
  SaveRecord rec;
  rec.className = className;
  if (!cls) {
    skipOtherClassMembers(r);
    if (Status end = expectEnd(r); !end) return Error{end.error()};
    return rec;
  }
  const auto members = cls->members;
  assert(members.size() <= kMaxSaveMembers);

  r.expectI32("member count", int32_t(members.size()));
  for (const SaveMember& m : members) r.expectString("member name", m.name);
  for (size_t i = 0; i < members.size(); ++i) r.expectU8("binary type", kBinaryTypePrimitive);
  for (const SaveMember& m : members) r.expectU8("primitive type", uint8_t(m.type));
  r.expectI32("library id of the class", kLibraryId);

  rec.cls = cls;
  for (size_t i = 0; i < members.size() && !r.failed(); ++i) {
    switch (members[i].type) {
      case SaveType::Int32: {
        size_t at = r.pos();
        int32_t v = 0;
        if (r.get(v, "values"))
          if (std::string why = rangeProblem(members[i], v); !why.empty()) r.failAt(at, why);
        rec.values[i] = v;
        break;
      }
      case SaveType::Single: {
        size_t at = r.pos();
        float v = 0;
        // The format can hold NaN and infinities, but no value of the game means one, and the arithmetic that
        // reads them would carry them into positions and volumes.
        if (r.get(v, "values") && !std::isfinite(v))
          r.failAt(at, "the value of " + std::string(members[i].name) + " is not a finite number");
        else if (!r.failed())
          if (std::string why = rangeProblem(members[i], v); !why.empty()) r.failAt(at, why);
        rec.values[i] = v;
        break;
      }
      case SaveType::Boolean: {
        size_t at = r.pos();
        uint8_t v = 0;
        if (r.get(v, "values") && v > 1)
          r.failAt(at, "the value of " + std::string(members[i].name) + " is " + std::to_string(v) +
                           ", not 0 or 1");
        rec.values[i] = v == 1;
        break;
      }
    }
  }
  if (Status end = expectEnd(r); !end) return Error{end.error()};
  return rec;
}

}  // namespace bf

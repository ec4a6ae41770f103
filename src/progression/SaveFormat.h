// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The binary layout of a save file: one object of a class whose members are all primitive values, written as
// the record sequence SerializationHeader, BinaryLibrary, ClassWithMembersAndTypes (with the values inline)
// and MessageEnd, little-endian, strings length-prefixed in 7-bit groups. The writer makes exactly this
// sequence; the reader accepts exactly this sequence for one of the classes it is given, or a whole record of
// the same shape for a class it was not given, and nothing else.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Result.h"

namespace bf {

// Primitive type codes of the members (the format's own numbers).
enum class SaveType : uint8_t { Boolean = 1, Int32 = 8, Single = 11 };

// The values a member may hold: a record with one outside them is refused as a damaged file is (a whole
// number or a float; a bool is 0 or 1 in any case).
struct SaveRange {
  double low = -std::numeric_limits<double>::infinity(), high = std::numeric_limits<double>::infinity();
};

struct SaveMember {
  std::string_view name;
  SaveType type;
  SaveRange range{};
};

// A class as it appears in a file: its name (no namespace) and its members in file order.
struct SaveClass {
  std::string_view name;
  std::span<const SaveMember> members;
};

// "" when `value` is within the member's range, else what is wrong ("the value of ShapeType is 7; it must be
// from 0 to 2").
std::string rangeProblem(const SaveMember& m, double value);

using SaveValue = std::variant<int32_t, float, bool>;

// The most members a save class has, and the largest file the reader looks at.
inline constexpr size_t kMaxSaveMembers = 11;
inline constexpr size_t kMaxSaveFileSize = 4096;

// The library every save class belongs to, byte for byte.
inline constexpr std::string_view kSaveLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// One decoded record: which class, and its values in member order (the first cls->members.size() are set). A
// record of a class the reader was not given has no `cls` and no values.
struct SaveRecord {
  const SaveClass* cls = nullptr;
  std::string_view className;  // as in the file: a view into the decoded bytes
  std::array<SaveValue, kMaxSaveMembers> values{};
};

// The bytes of one record. `values` must match the class's members in number and type (asserted).
std::vector<uint8_t> encodeSaveRecord(const SaveClass& cls, std::span<const SaveValue> values);

// Decodes `bytes`, which must hold exactly one record: every record type, id, version, string length and
// name, member count, binary and primitive type is checked before it is used, a bool must be 0 or 1, a number
// within its member's range (a float finite), and nothing may follow the end of the message. A record of one
// of the `known` classes must have that class's members exactly; one of any other class may have any number
// of members, each a value of one of the format's primitive types, and is given back without its values.
// Allocates nothing sized by the input. The error says what is wrong and at which byte.
Result<SaveRecord> decodeSaveRecord(std::span<const uint8_t> bytes, std::span<const SaveClass* const> known);

}  // namespace bf

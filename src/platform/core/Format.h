// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one number formatter: floats in the general form, up to seven significant digits, no trailing zeros
// ("1.05", "20", "0.1"); whole numbers in plain decimal.
#include <string>
#include <string_view>

namespace bf {

std::string formatFloat(float value);
std::u16string toU16(const std::string& utf8);
std::string toUtf8(const std::u16string& text);
// Text from a file made safe for a message: printable ASCII as it is (but quotes and backslashes), other
// bytes as \xNN, at most 64 bytes and then "...", so that a hostile file can neither forge nor flood a log
// line.
std::string shownText(std::string_view s);

}  // namespace bf

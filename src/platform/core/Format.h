// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one number formatter: floats in the general form, up to seven significant digits, no trailing zeros
// ("1.05", "20", "0.1"); whole numbers in plain decimal.
#include <string>

namespace bf {

std::string formatFloat(float value);
std::u16string toU16(const std::string& utf8);
std::string toUtf8(const std::u16string& text);

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Breaking a label's text into lines: at line feeds, and (when wrapping) at the last space that keeps a line
// within the width. A word longer than the width stays whole and overflows, as the label promises; spaces at
// the end of a line do not count towards its width.
#include <functional>
#include <string>
#include <vector>

namespace bf {

struct TextLine {
  size_t begin = 0, end = 0;  // code points [begin, end) of the text
  float width = 0;            // without the spaces it ends with
};

// Code points of a text of 16-bit units; a lone surrogate becomes U+FFFD.
std::u32string codePoints(std::u16string_view text);

std::vector<TextLine> breakLines(const std::u32string& text, float maxWidth, bool wrap,
                                 const std::function<float(char32_t)>& advance);

}  // namespace bf

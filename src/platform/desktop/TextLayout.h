// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Breaking a label's text into lines: at line feeds, and (when wrapping) at the last space that keeps a line
// within the width; spaces at the end of a line do not count towards its width. A label whose lines do not
// fit its box is drawn smaller until they do (a translation is often longer than the English): text is never
// cut.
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

struct FittedText {
  float size = 0;  // the line height the text is drawn at: the asked one, or smaller so that it fits
  std::vector<TextLine> lines;
};

// The lines of `text` at the largest size, up to `size`, at which every line is within the box's width and
// the lines within its height (a single line may be as tall as asked, whatever the box). `advance` gives a
// code point's advance at a line height.
FittedText fitText(const std::u32string& text, float boxWidth, float boxHeight, float size, bool wrap,
                   const std::function<float(char32_t, float)>& advance);

}  // namespace bf

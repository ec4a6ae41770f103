// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace bf {

std::u32string codePoints(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t u = text[i];
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // In hex, D83D DE00 gives 10000 + F400 + 200 = 1F600.
      out.push_back(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      out.push_back(0xFFFD);
    } else {
      out.push_back(u);
    }
  }
  return out;
}

namespace {

TextLine measured(const std::u32string& text, size_t begin, size_t end,
                  const std::function<float(char32_t)>& advance) {
  size_t last = end;
  while (last > begin && text[last - 1] == U' ') --last;
  float w = 0;
  for (size_t i = begin; i < last; ++i) w += advance(text[i]);
  return {begin, end, w};
}

}  // namespace

std::vector<TextLine> breakLines(const std::u32string& text, float maxWidth, bool wrap,
                                 const std::function<float(char32_t)>& advance) {
  std::vector<TextLine> lines;
  size_t start = 0;
  while (true) {
    size_t stop = text.find(U'\n', start);
    size_t paraEnd = stop == std::u32string::npos ? text.size() : stop;
    size_t lineStart = start;
    if (wrap) {
      float width = 0;
      size_t lastSpace = std::u32string::npos;
      float widthAfterSpace = 0;
      for (size_t i = start; i < paraEnd; ++i) {
        char32_t c = text[i];
        float w = advance(c);
        // A space never forces a break, and one at the line's start is no break point: it would
        // leave an empty line.
        if (c != U' ' && lastSpace != std::u32string::npos && lastSpace > lineStart &&
            width + w > maxWidth + 1e-3f) {
          lines.push_back(measured(text, lineStart, lastSpace, advance));
          lineStart = lastSpace + 1;
          // Leaves the width of the characters scanned since that space, which now open the new
          // line.
          width -= widthAfterSpace;
          lastSpace = std::u32string::npos;
        }
        width += w;
        if (c == U' ') {
          lastSpace = i;
          widthAfterSpace = width;
        }
      }
    }
    // Runs for an empty paragraph too, so empty text still gives one line.
    lines.push_back(measured(text, lineStart, paraEnd, advance));
    if (stop == std::u32string::npos) break;
    start = stop + 1;
  }
  return lines;
}

FittedText fitText(const std::u32string& text, float boxWidth, float boxHeight, float size, bool wrap,
                   const std::function<float(char32_t, float)>& advance) {
  const float asked = size;
  FittedText fit;
  for (int tries = 0; tries < 12; ++tries) {
    fit.size = size;
    fit.lines = breakLines(text, boxWidth, wrap, [&](char32_t c) { return advance(c, size); });
    float widest = 0;
    for (const TextLine& l : fit.lines) widest = std::max(widest, l.width);
    const float height = float(fit.lines.size()) * size, room = std::max(boxHeight, asked);
    if ((widest <= boxWidth + 0.5f && height <= room + 0.5f) || size <= 1.0f) break;
    // Glyph advances do not scale exactly with the size, and wrapping changes at each: shrink by the
    // overflow, and by at least a little each time, until it fits.
    float ratio = std::min(widest > boxWidth ? boxWidth / widest : 1.0f,
                           height > room ? std::sqrt(room / height) : 1.0f);
    size = std::max(1.0f, std::floor(size * std::min(ratio, 0.97f)));
  }
  return fit;
}

}  // namespace bf

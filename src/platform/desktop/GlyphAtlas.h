// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The widgets' one coverage texture (2048 x 2048): whole lines and single glyphs of the game's two faces
// (DejaVu Sans Mono and its bold, found through fontconfig, from fonts-dejavu-core) rendered by SDL2_ttf at
// the pixel sizes the widgets ask for, the HUD's icons at the sizes they are shown, and a solid block for
// plain rectangles, so that all of them are drawn by one cheap shader, a line of text with one quad. An entry
// is rendered on first use; when the texture is full, what does not fit is left out for that frame and the
// atlas starts again empty at the next frame.
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/desktop/Gl.h"
#include "platform/ui/IconSet.h"

namespace bf {

enum class FontFace { Regular, Bold };

inline constexpr const char* kFontFamily = "DejaVu Sans Mono";
// Where Debian's fonts-dejavu-core puts it, for a system whose font configuration does not list it.
inline constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

struct Glyph {
  bool drawn = false;  // false for blanks and for glyphs left out of a full atlas
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int x = 0, y = 0;   // top-left of the bitmap from the pen position on the line's top, pixels
  int w = 0, h = 0;   // bitmap size, pixels
  float advance = 0;  // pixels
};

class GlyphAtlas {
 public:
  static constexpr int kSize = 2048;
  // Largest line height rendered; bigger labels are drawn scaled up from it. Likewise for icons.
  static constexpr int kMaxLinePixels = 256;
  static constexpr int kMaxIconPixels = 512;

  // Opens both faces of the game's family (TTF_Init included). Without them the atlas still holds icons and
  // the solid block, and fontError() says which font is missing.
  static std::unique_ptr<GlyphAtlas> open();
  // The same with the faces' files given.
  static std::unique_ptr<GlyphAtlas> open(const std::string& regular, const std::string& bold);
  // Why there are no glyphs; empty when both faces are open.
  const std::string& fontError() const { return fontError_; }
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // A glyph of a face at a line height of `linePixels` (1 to kMaxLinePixels), the font's line being that
  // tall. Glyphs the font lacks come out as '?'.
  Glyph glyph(FontFace face, int linePixels, char32_t c);
  // A whole line of text as one bitmap: its glyphs exactly where drawing them one by one from the pen would
  // put them (x and y from the pen at the line's start; the advance is the whole line's). Not drawn when the
  // line is blank, when fonts are missing, or when it does not fit in the atlas this frame.
  Glyph line(FontFace face, int linePixels, std::u32string_view text);
  // An icon `pixels` wide and high (1 to kMaxIconPixels), coverage antialiased.
  // The icon's id keys it: icons of one set only.
  Glyph icon(const Icon& icon, int pixels);
  // Texture coordinates inside a fully covered block, for plain rectangles.
  Vec2 solid() const { return solid_; }

  // Starts a frame (empties a full atlas); uploads what was rendered since the last upload.
  void beginFrame();
  void upload();
  GLuint texture() const { return texture_.id(); }

 private:
  GlyphAtlas() = default;
  void setSize(FontFace face, int linePixels);
  bool place(int w, int h, int& x, int& y);
  // Marks `w` x `h` texels at `x`, `y` for upload and describes them as a glyph.
  Glyph placed(int x, int y, int w, int h);
  void clear();
  // Rows below the last shelf: all that has ever been written since the atlas was last emptied.
  int usedRows() const { return std::min(kSize, penY_ + shelf_ + kPad); }
  static constexpr int kPad =
      1;  // empty texels around each entry, so that sampling never takes a neighbour in

  TTF_Font* fonts_[2] = {nullptr, nullptr};
  float lineRatio_[2] = {1, 1};  // line skip per point of size
  int currentPt_[2] = {0, 0};
  // Copies SDL_ttf's rendering of `s` (ARGB8888 or convertible), trimmed to what it covers, into the atlas.
  // False when it does not fit; `g` keeps its advance.
  bool copySurface(SDL_Surface* s, Glyph& g, int& left, int& top);

  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<std::u32string, Glyph> lines_;  // keyed by face, size and text
  std::u32string lineKey_;
  // The atlas's coverage as drawn here, kSize x kSize. It starts as pages the system zeroes on first touch,
  // so that only the rows in use take memory, here and in the texture.
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t[], Free> pixels_;
  int penX_ = 1, penY_ = 1, shelf_ = 0;
  int dirtyTop_ = kSize, dirtyBottom_ = 0;
  bool full_ = false;
  Vec2 solid_{0};
  std::string fontError_;
  gl::Texture texture_;
};

}  // namespace bf

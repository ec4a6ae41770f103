// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "platform/desktop/FontLookup.h"
#include "platform/desktop/IconShapes.h"

namespace bf {

namespace {

uint64_t keyOf(FontFace face, int linePixels, char32_t c) {
  return (uint64_t(face) << 40) | (uint64_t(linePixels) << 24) | uint64_t(c);
}

// Icons have keys of their own, past both faces.
uint64_t iconKeyOf(const Icon& icon, int pixels) {
  return (uint64_t(2) << 40) | (uint64_t(pixels) << 24) | uint64_t(icon.id);
}

// Side of the solid block; its middle is always covered, whatever the filtering.
constexpr int kSolid = 4;

}  // namespace

std::unique_ptr<GlyphAtlas> GlyphAtlas::open() {
  FontFile regular = findFontFile(kFontFamily, false, kRegularFontPath);
  FontFile bold = findFontFile(kFontFamily, true, kBoldFontPath);
  std::unique_ptr<GlyphAtlas> a = open(regular.path, bold.path);
  if (!regular.problem.empty() || !bold.problem.empty())
    a->fontError_ = regular.problem.empty() ? bold.problem : regular.problem;
  return a;
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::open(const std::string& regular, const std::string& bold) {
  std::unique_ptr<GlyphAtlas> a(new GlyphAtlas());
  if (!TTF_WasInit() && TTF_Init() != 0) {
    a->fontError_ = std::string("cannot start SDL2_ttf: ") + TTF_GetError();
  } else {
    const std::string* paths[2] = {&regular, &bold};
    for (int f = 0; f < 2 && a->fontError_.empty(); ++f) {
      a->fonts_[f] = TTF_OpenFont(paths[f]->c_str(), 100);
      if (!a->fonts_[f]) {
        a->fontError_ =
            *paths[f] + ": cannot open the font (is fonts-dejavu-core installed?): " + TTF_GetError();
        break;
      }
      TTF_SetFontHinting(a->fonts_[f], TTF_HINTING_LIGHT);
      a->lineRatio_[f] = float(std::max(TTF_FontLineSkip(a->fonts_[f]), 1)) / 100.0f;
      a->currentPt_[f] = 100;
    }
  }
  a->pixels_.reset(static_cast<uint8_t*>(std::calloc(size_t(kSize) * kSize, 1)));
  if (!a->pixels_) throw std::bad_alloc();
  a->clear();
  a->texture_ = gl::makeTexture();
  glBindTexture(GL_TEXTURE_2D, a->texture_.id());
  // Left undefined: only rows that upload() has sent are ever sampled.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  // Glyphs and icons are rendered at the size they are shown and placed on whole pixels, so the nearest
  // texel is the right one (and far cheaper for the software renderer than a filtered one). Only lines
  // taller than kMaxLinePixels are drawn scaled up, a little blocky.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return a;
}

GlyphAtlas::~GlyphAtlas() {
  for (TTF_Font* f : fonts_)
    if (f) TTF_CloseFont(f);
}

Glyph GlyphAtlas::placed(int x, int y, int w, int h) {
  dirtyTop_ = std::min(dirtyTop_, y);
  dirtyBottom_ = std::max(dirtyBottom_, y + h);
  Glyph g;
  g.drawn = true;
  g.w = w;
  g.h = h;
  g.u0 = float(x) / kSize;
  g.v0 = float(y) / kSize;
  g.u1 = float(x + w) / kSize;
  g.v1 = float(y + h) / kSize;
  return g;
}

bool GlyphAtlas::copySurface(SDL_Surface* s, Glyph& g, int& left, int& top) {
  SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? s
                          : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return false;
  // Only the covered part of the bitmap is kept.
  auto alpha = [&](int x, int y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) +
                                                      size_t(y) * size_t(argb->pitch));
    return uint8_t(row[x] >> 24);
  };
  int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      if (alpha(x, y)) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  bool copied = false;
  int ax = 0, ay = 0;
  if (x1 >= x0 && y1 >= y0 && !full_) {
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (place(w, h, ax, ay)) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels_[size_t(ay + y) * kSize + size_t(ax + x)] = alpha(x0 + x, y0 + y);
      float advance = g.advance;
      g = placed(ax, ay, w, h);
      g.advance = advance;
      left = x0;
      top = y0;
      copied = true;
    } else {
      full_ = true;
    }
  }
  if (argb != s) SDL_FreeSurface(argb);
  return copied;
}

Glyph GlyphAtlas::line(FontFace face, int linePixels, std::u32string_view text) {
  linePixels = std::clamp(linePixels, 1, kMaxLinePixels);
  // The key is built in a buffer kept from call to call: a frame of known text allocates nothing.
  std::u32string& key = lineKey_;
  key.clear();
  key.push_back(char32_t(face));
  key.push_back(char32_t(linePixels));
  key.append(text);
  if (auto it = lines_.find(key); it != lines_.end()) return it->second;
  if (!fonts_[int(face)] || full_) return {};
  // The line is its glyphs, copied from the atlas side by side exactly where glyph by glyph drawing puts
  // them.
  struct Piece {
    Glyph g;
    int x;
  };
  std::vector<Piece> pieces;
  float pen = 0;
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  for (char32_t c : text) {
    Glyph g = glyph(face, linePixels, c);
    if (g.drawn) {
      int x = int(pen) + g.x;
      pieces.push_back({g, x});
      x0 = std::min(x0, x), x1 = std::max(x1, x + g.w);
      y0 = std::min(y0, g.y), y1 = std::max(y1, g.y + g.h);
    }
    pen += g.advance;
  }
  if (full_) return {};  // a glyph did not fit: tried again once the atlas has room
  Glyph line;
  line.advance = pen;
  if (pieces.empty()) return lines_[key] = line;  // blank
  // A line wider than the whole atlas can never be placed: it stays glyph by glyph, and the atlas is not
  // emptied for it frame after frame.
  if (x1 - x0 + 2 * kPad > kSize) return lines_[key] = line;
  int ax = 0, ay = 0;
  if (!place(x1 - x0, y1 - y0, ax, ay)) {
    full_ = true;
    return {};
  }
  for (const Piece& p : pieces) {
    int sx = int(std::lround(p.g.u0 * kSize)), sy = int(std::lround(p.g.v0 * kSize));
    for (int y = 0; y < p.g.h; ++y)
      for (int x = 0; x < p.g.w; ++x) {
        uint8_t& to = pixels_[size_t(ay + p.g.y - y0 + y) * kSize + size_t(ax + p.x - x0 + x)];
        to = std::max(to, pixels_[size_t(sy + y) * kSize + size_t(sx + x)]);
      }
  }
  line = placed(ax, ay, x1 - x0, y1 - y0);
  line.x = x0;
  line.y = y0;
  line.advance = pen;
  return lines_[key] = line;
}

Glyph GlyphAtlas::icon(const Icon& icon, int pixels) {
  pixels = std::clamp(pixels, 1, kMaxIconPixels);
  uint64_t key = iconKeyOf(icon, pixels);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  int x = 0, y = 0;
  if (full_ || !place(pixels, pixels, x, y)) {
    full_ = true;
    return {};
  }
  rasterIcon(icon, pixels, pixels_.get() + size_t(y) * kSize + size_t(x), kSize);
  return glyphs_[key] = placed(x, y, pixels, pixels);
}

void GlyphAtlas::setSize(FontFace face, int linePixels) {
  int f = int(face);
  int pt = std::max(1, int(std::lround(float(linePixels) / lineRatio_[f])));
  if (pt != currentPt_[f]) {
    TTF_SetFontSize(fonts_[f], pt);
    currentPt_[f] = pt;
  }
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
  if (w + 2 * kPad > kSize || h + 2 * kPad > kSize) return false;
  if (penX_ + w + kPad > kSize) {
    penX_ = kPad;
    penY_ += shelf_ + kPad;
    shelf_ = 0;
  }
  if (penY_ + h + kPad > kSize) return false;
  x = penX_;
  y = penY_;
  penX_ += w + kPad;
  shelf_ = std::max(shelf_, h);
  return true;
}

Glyph GlyphAtlas::glyph(FontFace face, int linePixels, char32_t c) {
  linePixels = std::clamp(linePixels, 1, kMaxLinePixels);
  uint64_t key = keyOf(face, linePixels, c);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  TTF_Font* font = fonts_[int(face)];
  if (!font) return {};
  setSize(face, linePixels);
  if (!TTF_GlyphIsProvided32(font, Uint32(c)) && c != U'?') {
    Glyph q = glyph(face, linePixels, U'?');
    if (q.drawn || !full_) glyphs_[key] = q;
    return q;
  }
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  TTF_GlyphMetrics32(font, Uint32(c), &minx, &maxx, &miny, &maxy, &advance);
  g.advance = float(advance);
  SDL_Surface* s =
      (c == U' ') ? nullptr : TTF_RenderGlyph32_Blended(font, Uint32(c), SDL_Color{255, 255, 255, 255});
  if (!s) return glyphs_[key] = g;
  int left = 0, top = 0;
  if (copySurface(s, g, left, top)) {
    // SDL_ttf shifts a glyph that reaches left of the pen so that it starts at the bitmap's left edge.
    g.x = left + std::min(minx, 0);
    g.y = top;
  }
  SDL_FreeSurface(s);
  // Left out of a full atlas: not cached, so that it is rendered again once the atlas has room.
  if (!g.drawn && full_) return g;
  return glyphs_[key] = g;
}

void GlyphAtlas::clear() {
  glyphs_.clear();
  lines_.clear();
  std::fill_n(pixels_.get(), size_t(usedRows()) * kSize, uint8_t(0));
  penX_ = penY_ = kPad;
  shelf_ = 0;
  dirtyTop_ = 0;
  full_ = false;
  int x = 0, y = 0;
  place(kSolid, kSolid, x, y);
  for (int row = 0; row < kSolid; ++row)
    std::fill_n(pixels_.get() + size_t(y + row) * kSize + size_t(x), kSolid, uint8_t(255));
  solid_ = Vec2((float(x) + kSolid * 0.5f) / kSize, (float(y) + kSolid * 0.5f) / kSize);
}

void GlyphAtlas::beginFrame() {
  if (full_) clear();
}

void GlyphAtlas::upload() {
  if (dirtyBottom_ <= dirtyTop_) return;
  // The empty row under the band goes too: a texel just past an entry's edge is sampled as empty.
  int bottom = std::min(kSize, dirtyBottom_ + kPad);
  glBindTexture(GL_TEXTURE_2D, texture_.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop_, kSize, bottom - dirtyTop_, GL_RED, GL_UNSIGNED_BYTE,
                  pixels_.get() + size_t(dirtyTop_) * kSize);
  dirtyTop_ = kSize;
  dirtyBottom_ = 0;
}

}  // namespace bf

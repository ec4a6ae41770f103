// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/desktop/Shaders.h"
#include "platform/desktop/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace bf {

namespace {

// Shape kinds of the widget shader: glyphs, then the image shapes in their order from 1.
constexpr int kGlyph = 0;
constexpr int kRect = 1;
constexpr int kRounded = 2;
constexpr int kCircle = 3;

// Room left and right of a dropdown's option text, reference pixels.
constexpr float kOptionPadding = 24.0f;

// The largest square centred in the rectangle, so that an icon keeps its proportions: 300 by 100
// gives the middle 100 by 100.
Rect squareIn(const Rect& r) {
  Vec2 s = r.size();
  float side = std::min(s.x, s.y);
  Vec2 c = r.center();
  return {c - Vec2(side * 0.5f), c + Vec2(side * 0.5f)};
}

}  // namespace

Result<std::unique_ptr<UiRenderer>> UiRenderer::create(const DesktopHost& host, Log& log) {
  std::unique_ptr<UiRenderer> u(new UiRenderer(host));
  for (int pass = 0; pass < 2; ++pass) {
    auto p = gl::buildProgram("widgets", shaders::kUiVertex, shaders::kUiFragment,
                              "#define UI_PASS " + std::to_string(pass) + "\n");
    if (!p) return Error{p.error()};
    u->programs_[pass] = std::move(*p);
    GLuint id = u->programs_[pass].id();
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "uAtlas"), 0);
    u->origin_[pass] = glGetUniformLocation(id, "uOrigin");
    u->screen_[pass] = glGetUniformLocation(id, "uScreen");
  }
  u->atlas_ = GlyphAtlas::open();
  if (!u->atlas_->fontError().empty())
    host.write(log, LogLevel::Warning, "[desktop] " + u->atlas_->fontError() + "; labels are not drawn");

  u->vao_ = gl::makeVertexArray();
  u->vertexBuffer_ = gl::makeBuffer();
  u->indexBuffer_ = gl::makeBuffer();
  glBindVertexArray(u->vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, u->vertexBuffer_.id());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, u->indexBuffer_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, shape)));
  glBindVertexArray(0);
  return u;
}

// The corner order (min, then around the rectangle) must match the index pattern 0 1 2, 0 2 3 that
// draw() builds.
void UiRenderer::atlasQuad(const Rect& r, Vec2 uv0, Vec2 uv1, const Color& c) {
  Vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
  Vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
  for (int k = 0; k < 4; ++k) vertices_.push_back({corners[k], uvs[k], c, {float(kGlyph), 0, 0, 0}});
  passes_.push_back(kAtlasPass);
}

void UiRenderer::iconQuad(const Rect& r, const Color& c, const Icon& icon) {
  if (c.a <= 0 || r.size().x <= 0 || r.size().y <= 0) return;
  // Drawn from the atlas at the size shown, on whole pixels.
  Vec2 centre = r.center() * ppu_;
  int side = std::max(1, int(std::lround(std::min(r.size().x, r.size().y) * ppu_)));
  Glyph g = atlas_->icon(icon, side);
  if (!g.drawn) return;
  Vec2 min = glm::round(centre - Vec2(float(side) * 0.5f));
  float scale = float(side) / float(g.w);
  atlasQuad({min / ppu_, (min + Vec2(float(g.w), float(g.h)) * scale) / ppu_}, {g.u0, g.v0}, {g.u1, g.v1}, c);
}

void UiRenderer::quad(const Rect& r, const Color& c, int kind, float radius) {
  if (c.a <= 0 || r.size().x <= 0 || r.size().y <= 0) return;
  if (kind == kRect) {
    atlasQuad(r, atlas_->solid(), atlas_->solid(), c);
    return;
  }
  passes_.push_back(kShapePass);
  Vec2 half = r.size() * 0.5f;
  float shape[4] = {float(kind), half.x, half.y, radius};
  Vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
  Vec2 uvs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({corners[i], uvs[i], c, {shape[0], shape[1], shape[2], shape[3]}});
}

// Appends its vertices directly, because quad() would drop a colour with zero alpha.
void UiRenderer::transparentQuad(int pass) {
  float kind = float(pass == kShapePass ? kRounded : kGlyph);
  Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Vec2& c : corners)
    vertices_.push_back({c, atlas_->solid(), Color{0, 0, 0, 0}, {kind, 0.5f, 0.5f, 0}});
  passes_.push_back(pass);
}

void UiRenderer::label(const std::u16string& s, const Rect& r, float refSize, const Color& c, int align,
                       bool wrap, bool caret) {
  if (!atlas_->fontError().empty() || refSize <= 0 || (c.a <= 0 && !caret)) return;
  // The face and the rendered size at a line height; past the largest rendered size, glyphs are drawn scaled
  // up.
  struct Sizing {
    FontFace face;
    int linePx;
    float toRef;
  };
  auto sizing = [&](float size) {
    int px = std::max(1, int(std::lround(size * ppu_)));
    float up = px > GlyphAtlas::kMaxLinePixels ? float(px) / GlyphAtlas::kMaxLinePixels : 1.0f;
    return Sizing{size >= kBoldFromSize ? FontFace::Bold : FontFace::Regular,
                  std::min(px, GlyphAtlas::kMaxLinePixels), up / ppu_};
  };
  if (std::lround(refSize * ppu_) < 1) return;

  std::u32string cps = codePoints(s);
  FittedText fit = fitText(cps, r.size().x, r.size().y, refSize, wrap, [&](char32_t ch, float size) {
    Sizing z = sizing(size);
    return atlas_->glyph(z.face, z.linePx, ch).advance * z.toRef;
  });
  refSize = fit.size;
  const auto [face, linePx, toRef] = sizing(refSize);
  const std::vector<TextLine>& lines = fit.lines;
  float blockH = float(lines.size()) * refSize;
  int column = align % 3,
      row = align / 3;  // TextAlign: rows top, middle, bottom; columns left, centre, right
  float y = row == 0 ? r.min.y : row == 1 ? r.center().y - blockH * 0.5f : r.max.y - blockH;
  float penX = 0;
  for (const auto& line : lines) {
    float x = column == 0 ? r.min.x : column == 1 ? r.center().x - line.width * 0.5f : r.max.x - line.width;
    penX = std::round(x * ppu_) / ppu_;
    float top = std::round(y * ppu_) / ppu_;
    Glyph whole =
        c.a > 0 && line.end > line.begin
            ? atlas_->line(face, linePx, std::u32string_view(cps).substr(line.begin, line.end - line.begin))
            : Glyph{};
    if (whole.drawn) {
      Vec2 at(penX + float(whole.x) * toRef, top + float(whole.y) * toRef);
      atlasQuad({at, at + Vec2(float(whole.w), float(whole.h)) * toRef}, {whole.u0, whole.v0},
                {whole.u1, whole.v1}, c);
    }
    // Glyph by glyph where the line as a whole was not drawn (a full atlas), and for the pen in any case.
    for (size_t i = line.begin; i < line.end; ++i) {
      Glyph g = atlas_->glyph(face, linePx, cps[i]);
      if (!whole.drawn && g.drawn && c.a > 0) {
        Vec2 at(penX + float(g.x) * toRef, top + float(g.y) * toRef);
        Vec2 size(float(g.w) * toRef, float(g.h) * toRef);
        atlasQuad({at, at + size}, {g.u0, g.v0}, {g.u1, g.v1}, c);
      }
      penX += g.advance * toRef;
    }
    y += refSize;
  }
  if (caret && caretOn_) {
    float caretY = y - refSize;
    if (lines.empty() || cps.empty()) {
      penX = column == 0 ? r.min.x : column == 1 ? r.center().x : r.max.x;
      caretY = row == 0 ? r.min.y : row == 1 ? r.center().y - refSize * 0.5f : r.max.y - refSize;
    }
    Color cc = c;
    cc.a = std::max(cc.a, 0.8f);
    quad({{penX + 2, caretY + refSize * 0.1f},
          {penX + 2 + std::max(3.0f, refSize * 0.08f), caretY + refSize * 0.9f}},
         cc, kRect);
  }
}

void UiRenderer::text(const Text& t, const Rect& r, float scale, bool caret) {
  // What the player typed is shown as typed; the game's own texts in the player's language.
  label(caret ? t.text : host_.trLabel(t.text), r, t.fontSize * scale, t.color, int(t.alignment), t.wrap,
        caret);
}

void UiRenderer::draw(const UiSystem& ui, const InputField* editing, const std::vector<Canvas*>& canvases,
                      bool dropdownList, const Rect& area, float pixelsPerUnit, double seconds) {
  area_ = area;
  vertices_.clear();
  passes_.clear();
  ppu_ = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  caretOn_ = std::fmod(seconds, 1.0) < 0.55;
  atlas_->beginFrame();
  const Text* editingText = editing ? editing->textComponent.get() : nullptr;

  for (const Canvas* canvas : canvases)
    host_.forEachInDrawOrder(ui, *canvas, [&](Object& o, const LayoutNode& node) {
      Rect r = host_.screenRect(node);
      float scale = std::min(std::fabs(node.scale.x), std::fabs(node.scale.y));
      if (const Image* img = host_.imageOn(o)) {
        if (img->shape == ImageShape::Icon) {
          if (const Icon* icon = host_.iconOf(ui, *img)) iconQuad(squareIn(r), host_.imageColor(*img), *icon);
        } else {
          quad(r, host_.imageColor(*img), int(img->shape) + 1, img->cornerRadius * scale);
        }
      }
      if (const Slider* s = host_.sliderOn(o)) {
        Rect fill = host_.sliderFill(*s), handle = host_.sliderHandle(*s);
        float round = std::min(fill.size().x, fill.size().y) * 0.5f;
        Color tint = host_.controlTint(*s);
        quad(fill, Selectable::tinted(s->fillColor, tint), kRounded, round);
        quad(handle, Selectable::tinted(s->handleColor, tint), kCircle);
      }
      if (const Text* t = host_.textOn(o)) text(*t, r, scale, t == editingText);
    });

  if (dropdownList)
    if (const Dropdown* d = ui.expandedDropdown()) {
      for (int i = 0; i < int(d->options.size()); ++i) {
        Rect row = host_.dropdownOption(*d, i);
        const bool chosen = i == host_.dropdownValue(*d);
        Color c = chosen ? Selectable::tinted(d->listColor, d->selectedColor) : d->listColor;
        if (chosen)
          c = {std::min(1.0f, c.r + 0.12f), std::min(1.0f, c.g + 0.12f), std::min(1.0f, c.b + 0.16f), c.a};
        quad(row, c, kRect);
        Rect inner{row.min + Vec2(kOptionPadding, 0), row.max - Vec2(kOptionPadding, 0)};
        label(host_.trLabel(d->options[size_t(i)]), inner, d->itemFontSize, d->itemTextColor,
              int(TextAlign::Left), false, false);
      }
    }

  if (warmUp_)
    for (int pass : {kAtlasPass, kShapePass})
      if (!passUsed_[pass]) transparentQuad(pass);
  warmUp_ = false;
  for (int pass : passes_) passUsed_[pass] = true;
  flush();
}

void UiRenderer::drawTexts(const std::vector<FreeText>& texts, const Rect& area, float pixelsPerUnit) {
  if (texts.empty()) return;
  area_ = area;
  vertices_.clear();
  passes_.clear();
  ppu_ = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  atlas_->beginFrame();
  for (const FreeText& t : texts) {
    Vec2 half(t.size * 4, t.size * 0.75f);
    label(*t.text, {t.at - half, t.at + half}, t.size, t.color, int(TextAlign::Center), false, false);
  }
  flush();
}

void UiRenderer::flush() {
  if (vertices_.empty()) return;
  atlas_->upload();
  size_t quads = vertices_.size() / 4;
  if (quads > indexQuads_) {
    indexQuads_ = std::max(quads, indexQuads_ * 2);
    std::vector<uint32_t> idx;
    idx.reserve(indexQuads_ * 6);
    for (uint32_t q = 0; q < indexQuads_; ++q)
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
    glBindVertexArray(vao_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
  }
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_->texture());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha adds up as coverage, so that widgets drawn into the scene cover the background as they should.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (int pass : {kAtlasPass, kShapePass}) {
    glUseProgram(programs_[pass].id());
    glUniform2f(origin_[pass], area_.min.x, area_.min.y);
    glUniform2f(screen_[pass], area_.size().x, area_.size().y);
  }
  for (size_t first = 0; first < quads;) {
    size_t end = first + 1;
    while (end < quads && passes_[end] == passes_[first]) ++end;
    glUseProgram(programs_[passes_[first]].id());
    glDrawElements(GL_TRIANGLES, GLsizei((end - first) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * 6 * sizeof(uint32_t)));
    first = end;
  }
  glDisable(GL_BLEND);
}

}  // namespace bf

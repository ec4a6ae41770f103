// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws widgets: every active object of the canvases given, in UiSystem's draw order (its Image, then a
// slider's fill and handle, then its Text), an input field's caret while it is being edited, and an open
// dropdown's list. Everything goes into one batch of quads, drawn in order with one call for each run of
// quads that share a shader. Text uses the glyph atlas; without fonts, labels are left out (with one warning
// line) and everything else is still drawn.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/GlyphAtlas.h"
#include "platform/ui/Layout.h"

namespace bf {

class Canvas;
class Log;
class Text;
class UiSystem;
class InputField;
struct Icon;
struct DesktopHost;

class UiRenderer {
 public:
  // Label text of this size (reference pixels) and above is set in the bold face: titles and big numbers.
  static constexpr float kBoldFromSize = 64.0f;

  static Result<std::unique_ptr<UiRenderer>> create(const DesktopHost& host, Log& log);

  // Draws into the bound target, whose viewport shows `area` of the reference pixels (the reference screen,
  // or the whole window's area for canvases that span it); `pixelsPerUnit` is pixels per reference pixel
  // there, so that glyphs are rendered at the size they are shown. `seconds` drives the caret, shown in
  // `editing` (the field being edited, if any).
  void draw(const UiSystem& ui, const InputField* editing, const std::vector<Canvas*>& canvases,
            bool dropdownList, const Rect& area, float pixelsPerUnit, double seconds);

  // Texts at places of the reference screen, centred there, over what is drawn (a run's floating gains).
  struct FreeText {
    const std::u16string* text;
    Vec2 at;  // reference pixels
    float size;
    Color color;
  };
  void drawTexts(const std::vector<FreeText>& texts, const Rect& area, float pixelsPerUnit);

  // The driver builds a pass's shader on its first draw, which takes it several milliseconds: after this,
  // the next draw also draws each pass not used yet, fully transparent, so that the screen that first needs
  // it does not pay for it in the middle of play.
  void warmUp() { warmUp_ = true; }

  // Quads drawn by the last draw().
  size_t quads() const { return vertices_.size() / 4; }

 private:
  struct Vertex {
    Vec2 pos, uv;
    Color color;
    float shape[4];
  };
  explicit UiRenderer(const DesktopHost& host) : host_(host) {}
  const DesktopHost& host_;
  void quad(const Rect& r, const Color& c, int kind, float radius = 0);
  void iconQuad(const Rect& r, const Color& c, const Icon& icon);
  void text(const Text& t, const Rect& r, float scale, bool caret);
  void label(const std::u16string& s, const Rect& r, float refSize, const Color& c, int align, bool wrap,
             bool caret);

  // Draws the quads gathered since vertices_ was emptied.
  void flush();
  // A quad of `pass` that changes no pixel, for warming the pass up.
  void transparentQuad(int pass);
  // A quad showing `uv0` to `uv1` of the atlas.
  void atlasQuad(const Rect& r, Vec2 uv0, Vec2 uv1, const Color& c);

  // The two shader variants: quads from the atlas (glyphs, icons, plain rectangles) and shapes worked out
  // per pixel (rounded rectangles, circles, rings, triangles).
  static constexpr int kAtlasPass = 0, kShapePass = 1;
  gl::Program programs_[2];
  GLint origin_[2] = {-1, -1}, screen_[2] = {-1, -1};
  Rect area_;                // of the reference pixels the viewport shows, for this draw
  std::vector<int> passes_;  // the variant of each quad
  gl::VertexArray vao_;
  gl::Buffer vertexBuffer_, indexBuffer_;
  size_t indexQuads_ = 0;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::vector<Vertex> vertices_;
  float ppu_ = 1;
  bool caretOn_ = false;
  bool passUsed_[2] = {false, false};
  bool warmUp_ = false;
};

}  // namespace bf

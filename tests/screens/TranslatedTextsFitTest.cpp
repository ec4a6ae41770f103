// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen of the game in each language: every label of the title, the menus and their panels, the run's
// screens and the panels composed by code, measured with the game's font as the window measures it, must fit
// its box at a size a player can still read. The window never cuts a label (it draws it smaller); this
// catches a translation so long that it would have to shrink past reading.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "EngineFixture.h"
#include "platform/core/Format.h"
#include "platform/core/InstallLayout.h"
#include "platform/core/Translation.h"
#include "platform/desktop/FontLookup.h"
#include "platform/desktop/GlyphAtlas.h"
#include "platform/desktop/TextLayout.h"
#include "platform/desktop/UiRenderer.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

namespace bf::test {
namespace {

// Below this share of the size it asks for, a label is too long for its box.
constexpr float kReadable = 0.6f;

// The two faces as the glyph atlas sets them up: opened at 100 points, sized by line height.
class Faces {
 public:
  Faces() {
    if (!TTF_WasInit()) TTF_Init();
    for (int f = 0; f < 2; ++f) {
      FontFile file = findFontFile(kFontFamily, f == 1, f == 1 ? kBoldFontPath : kRegularFontPath);
      fonts_[f] = file.path.empty() ? nullptr : TTF_OpenFont(file.path.c_str(), 100);
      if (fonts_[f]) ratio_[f] = float(std::max(TTF_FontLineSkip(fonts_[f]), 1)) / 100.0f;
    }
  }
  ~Faces() {
    for (TTF_Font* f : fonts_)
      if (f) TTF_CloseFont(f);
  }
  bool open() const { return fonts_[0] && fonts_[1]; }
  // A code point's advance at a line height, in reference pixels (the window at its reference size).
  float advance(char32_t c, float size) {
    int f = size >= UiRenderer::kBoldFromSize ? 1 : 0;
    int linePx = std::clamp(int(std::lround(size)), 1, GlyphAtlas::kMaxLinePixels);
    float up = std::max(1.0f, size / float(GlyphAtlas::kMaxLinePixels));
    TTF_SetFontSize(fonts_[f], std::max(1, int(std::lround(float(linePx) / ratio_[f]))));
    if (!TTF_GlyphIsProvided32(fonts_[f], Uint32(c))) c = U'?';
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    TTF_GlyphMetrics32(fonts_[f], Uint32(c), &minx, &maxx, &miny, &maxy, &adv);
    return float(adv) * up;
  }

 private:
  TTF_Font* fonts_[2] = {nullptr, nullptr};
  float ratio_[2] = {1, 1};
};

// Every object that holds a label is opened, with the objects above it, as the menus open their panels; the
// components then compose their texts (the options panel's labels, the shop's prices) for what is shown.
void openEverything(Engine& engine) {
  for (Text* t : engine.findAll<Text>(true))
    for (Object* o = &t->object(); o; o = o->parent())
      if (!o->active()) o->setActive(true);
}

class TranslatedTexts : public EngineFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void TearDown() override { useLanguage("C", {}); }
};

TEST_P(TranslatedTexts, EveryLabelOfEveryScreenFitsItsBoxAtAReadableSize) {
  const std::string language = GetParam();
  if (language != "C") {
    ASSERT_EQ(useLanguage(language, defaultLocaleDir()).catalogs.size(), 1u) << "no catalogs built";
  }
  Faces faces;
  ASSERT_TRUE(faces.open()) << "the game's font is not installed";
  int measured = 0;
  for (const char* scene : {"Title", "MainMenu", "Play"}) {
    ASSERT_TRUE(engine->loadSceneNow(scene)) << scene;
    frames(2);
    openEverything(*engine);
    frames(2);
    for (Text* t : engine->findAll<Text>(true)) {
      const std::u16string& shown = trLabel(t->text);
      if (shown.empty()) continue;
      const LayoutNode node = layoutOf(t->object());
      const Rect box = node.screenRect();
      const float size = t->fontSize * std::min(std::fabs(node.scale.x), std::fabs(node.scale.y));
      if (size <= 0 || box.size().x <= 0) continue;
      FittedText fit = fitText(codePoints(shown), box.size().x, box.size().y, size, t->wrap,
                               [&](char32_t c, float s) { return faces.advance(c, s); });
      EXPECT_GE(fit.size, size * kReadable)
          << language << ": " << scene << " " << t->object().path() << " \"" << toUtf8(shown) << "\" needs "
          << fit.size << " of its " << size << " to fit " << box.size().x << " x " << box.size().y;
      ++measured;
    }
  }
  EXPECT_GT(measured, 100) << "the screens were not all opened";
}

INSTANTIATE_TEST_SUITE_P(Catalogs, TranslatedTexts, ::testing::Values("C", "fr", "de", "es"),
                         [](const auto& param) { return std::string(param.param); });

}  // namespace
}  // namespace bf::test

// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop session in a real window (under Xvfb): events from the window reach the engine's input, losing
// the focus lets every key go and tells the game (which pauses a run), typing goes into the field being
// edited, and the glitch changes what is drawn. Without a display the program runs itself again under
// xvfb-run; without xvfb-run either, every test is skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Gizmos.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/GlyphAtlas.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/desktop/Screenshot.h"
#include "platform/render/ScreenEffects.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiSystem.h"

namespace bf {
namespace {

// Two icons of the test's own: the atlas keys icons by their id.
const Icon kPause{
    0, "pause", {{IconPart::Box, {0.35f, 0, 0.17f, 0.75f}}, {IconPart::Box, {-0.35f, 0, 0.17f, 0.75f}}}};
const Icon kSkull{1, "skull", {{IconPart::Circle, {0, 0, 0.7f}}}};

class SessionTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display, and xvfb-run is not installed";
    engine->log().setConsole(false);
    DesktopOptions o;
    o.sound = false;
    o.startScene = test::fixturePath("desktop/Session.json");
    auto s = DesktopSession::open(desktopHost(), *engine, o);
    ASSERT_TRUE(s.ok()) << s.error();
    session = std::move(*s);
  }
  // Queues events as the window would deliver them, then runs one frame of the session.
  void frameWith(std::vector<SDL_Event> events) {
    for (auto& e : events) {
      e.common.timestamp = SDL_GetTicks();
      SDL_PushEvent(&e);
    }
    session->pollEvents();
    session->frame(1.0f / 60.0f);
  }
  SDL_Event window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(session->window().handle());
    e.window.event = Uint8(what);
    return e;
  }
  static SDL_Event key(Uint32 type, SDL_Scancode code, SDL_Keycode sym = SDLK_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    return e;
  }
  static SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
  }
  RgbaImage picture() {
    Letterbox box = session->window().drawableBox();
    return readBackBuffer(box.windowWidth(), box.windowHeight());
  }
  std::unique_ptr<DesktopSession> session;
};

TEST_F(SessionTest, KeysFromTheWindowReachTheGame) {
  frameWith({key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
  EXPECT_TRUE(engine->input().down("launch"));
  frameWith({});
  EXPECT_TRUE(engine->input().held("launch"));
  EXPECT_FALSE(engine->input().down("launch"));
}

TEST_F(SessionTest, LosingTheFocusLetsGoAndTellsTheGameWhichKeepsRunning) {
  frameWith({key(SDL_KEYDOWN, SDL_SCANCODE_A)});
  uint64_t before = engine->time().frameCount();
  frameWith({window(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_TRUE(engine->input().up("left"));
  EXPECT_FALSE(engine->input().held("left"));
  EXPECT_FALSE(engine->input().focused());
  frameWith({});
  EXPECT_EQ(engine->time().frameCount(), before + 2) << "the game goes on, to show its pause menu";
  frameWith({window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_TRUE(engine->input().focused());
}

// Minimised or hidden, the window tells the game it is out of sight (a run pauses on it); shown or restored,
// it is back.
TEST_F(SessionTest, HidingTheWindowTellsTheGame) {
  for (auto [away, back] : {std::pair{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                            std::pair{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}}) {
    frameWith({window(away)});
    EXPECT_FALSE(engine->input().visible());
    frameWith({});
    EXPECT_FALSE(engine->input().visible()) << "until it comes back";
    frameWith({window(back)});
    EXPECT_TRUE(engine->input().visible());
  }
}

TEST_F(SessionTest, TypingGoesIntoTheFieldBeingEdited) {
  auto* field = engine->resolvePath("Ui/Field")->getComponent<InputField>();
  ASSERT_NE(field, nullptr);
  frameWith({text("x")});
  EXPECT_EQ(field->text(), u"ab") << "not being edited yet";
  engine->system<UiSystem>().setSelected(field);
  frameWith({});
  frameWith({text("c\xc3\xa9"), key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w)});
  EXPECT_EQ(field->text(), u"abc\u00e9");
  EXPECT_FALSE(engine->input().held("glitch")) << "while typing, letters are not the game's keys";
  frameWith({key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE)});
  EXPECT_EQ(field->text(), u"abc");
}

// Draws one line when the debug overlay asks it what it shows when selected.
class EditorLine : public Component {
 public:
  int asked = 0;
  void onEditorDraw(Gizmos& g) override {
    ++asked;
    g.line({0, 0, 0}, {0, -3, 0}, {0, 1, 0, 1});
  }
};

TEST_F(SessionTest, TheDebugOverlayDrawsWhatEachActiveComponentShowsWhenSelected) {
  Object& probe = engine->createObject("Probe");
  EditorLine& line = probe.addComponent<EditorLine>();
  frameWith({});
  EXPECT_EQ(line.asked, 0) << "only while the overlay is on";
  frameWith({key(SDL_KEYDOWN, SDL_SCANCODE_F3)});
  EXPECT_EQ(line.asked, 1);
  probe.setActive(false);
  frameWith({});
  EXPECT_EQ(line.asked, 1) << "an inactive object draws nothing";
  probe.setActive(true);
  frameWith({key(SDL_KEYUP, SDL_SCANCODE_F3), key(SDL_KEYDOWN, SDL_SCANCODE_F3)});
  EXPECT_EQ(line.asked, 1) << "off again";
}

TEST_F(SessionTest, TheGlitchChangesThePictureAndReducedFlashingTonesItDown) {
  frameWith({});
  RgbaImage calm = picture();
  auto differing = [&](const RgbaImage& img) {
    size_t n = 0;
    for (size_t i = 0; i < calm.pixels.size(); i += 4)
      if (std::abs(int(img.pixels[i]) - int(calm.pixels[i])) +
              std::abs(int(img.pixels[i + 1]) - int(calm.pixels[i + 1])) +
              std::abs(int(img.pixels[i + 2]) - int(calm.pixels[i + 2])) >
          24)
        ++n;
    return n;
  };
  auto& fx = engine->system<ScreenEffects>();
  fx.glitch(10, 1);
  frameWith({});
  size_t full = differing(picture());
  fx.setReducedFlashing(true);
  frameWith({});
  size_t reduced = differing(picture());
  EXPECT_GT(full, calm.pixels.size() / 4 / 200) << "a full glitch changes much of the screen";
  EXPECT_GT(reduced, 0u);
  EXPECT_LT(reduced, full);
}

TEST_F(SessionTest, AFullGlyphAtlasLeavesGlyphsOutThenStartsAgain) {
  auto atlas = GlyphAtlas::open();
  ASSERT_TRUE(atlas->fontError().empty()) << atlas->fontError();
  GlyphAtlas& a = *atlas;
  EXPECT_TRUE(a.glyph(FontFace::Regular, 40, U'A').drawn);
  EXPECT_FALSE(a.glyph(FontFace::Regular, 40, U' ').drawn) << "a blank has nothing to draw";
  EXPECT_GT(a.glyph(FontFace::Regular, 40, U' ').advance, 0);
  // Big glyphs at many sizes (a window dragged through sizes) fill it up.
  bool leftOut = false;
  for (int size = GlyphAtlas::kMaxLinePixels; size > 100 && !leftOut; --size)
    for (char32_t c = U'A'; c <= U'Z' && !leftOut; ++c) leftOut = !a.glyph(FontFace::Bold, size, c).drawn;
  ASSERT_TRUE(leftOut);
  EXPECT_FALSE(a.glyph(FontFace::Regular, 41, U'Q').drawn) << "nothing new fits until the next frame";
  EXPECT_FALSE(a.line(FontFace::Regular, 40, U"A new line").drawn) << "a line neither";
  a.beginFrame();
  EXPECT_TRUE(a.line(FontFace::Regular, 40, U"A new line").drawn);
  EXPECT_TRUE(a.glyph(FontFace::Regular, 41, U'Q').drawn);
  EXPECT_TRUE(a.glyph(FontFace::Regular, 40, U'A').drawn) << "glyphs from before are rendered again";
  EXPECT_TRUE(a.icon(kPause, 60).drawn) << "icons come back too";
  // A character the font lacks comes out as '?'.
  Glyph missing = a.glyph(FontFace::Regular, 40, U'\U0001F47E');
  Glyph question = a.glyph(FontFace::Regular, 40, U'?');
  EXPECT_EQ(missing.w, question.w);
  EXPECT_EQ(missing.u0, question.u0);
}

TEST_F(SessionTest, ALineOfTextIsItsGlyphsSideBySideInOneBitmap) {
  auto atlas = GlyphAtlas::open();
  GlyphAtlas& a = *atlas;
  Glyph line = a.line(FontFace::Regular, 40, U"AB C");
  ASSERT_TRUE(line.drawn);
  Glyph A = a.glyph(FontFace::Regular, 40, U'A'), C = a.glyph(FontFace::Regular, 40, U'C'),
        space = a.glyph(FontFace::Regular, 40, U' ');
  EXPECT_FLOAT_EQ(line.advance, A.advance * 2 + space.advance * 2) << "a monospaced face";
  EXPECT_EQ(line.x, A.x);
  // From the left edge of A to the right edge of C.
  EXPECT_EQ(line.w, int(A.advance * 3) + C.x + C.w - A.x);
  EXPECT_EQ(a.line(FontFace::Regular, 40, U"AB C").u0, line.u0) << "rendered once";
  EXPECT_NE(a.line(FontFace::Bold, 40, U"AB C").u0, line.u0) << "each face its own";
  Glyph blank = a.line(FontFace::Regular, 40, U"   ");
  EXPECT_FALSE(blank.drawn);
  EXPECT_FLOAT_EQ(blank.advance, space.advance * 3);
  // A line wider than the atlas is left to glyph by glyph drawing, and leaves the atlas as it was.
  std::u32string wide(200, U'W');
  Glyph tooWide = a.line(FontFace::Bold, GlyphAtlas::kMaxLinePixels, wide);
  EXPECT_FALSE(tooWide.drawn);
  EXPECT_GT(tooWide.advance, float(GlyphAtlas::kSize));
  EXPECT_TRUE(a.line(FontFace::Regular, 40, U"after").drawn) << "the atlas did not fill up";
  a.beginFrame();
  EXPECT_EQ(a.line(FontFace::Regular, 40, U"AB C").u0, line.u0) << "nor was it emptied";
  // Characters the font lacks are drawn as '?', as single glyphs are.
  EXPECT_EQ(a.line(FontFace::Regular, 40, U"\U0001F47E").w, a.glyph(FontFace::Regular, 40, U'?').w);
}

TEST_F(SessionTest, TheAtlasHoldsIconsAndASolidBlockEvenWithoutFonts) {
  auto atlas = GlyphAtlas::open("/nonexistent/regular.ttf", "/nonexistent/bold.ttf");
  EXPECT_NE(atlas->fontError().find("/nonexistent/regular.ttf"), std::string::npos) << atlas->fontError();
  EXPECT_FALSE(atlas->glyph(FontFace::Regular, 40, U'A').drawn);
  Glyph pause = atlas->icon(kPause, 64);
  ASSERT_TRUE(pause.drawn);
  EXPECT_EQ(pause.w, 64);
  EXPECT_EQ(pause.h, 64);
  Glyph again = atlas->icon(kPause, 64);
  EXPECT_EQ(again.u0, pause.u0) << "rendered once per size";
  EXPECT_NE(atlas->icon(kPause, 65).u0, pause.u0);
  EXPECT_EQ(atlas->icon(kSkull, 5000).w, GlyphAtlas::kMaxIconPixels);
  Vec2 solid = atlas->solid();
  EXPECT_GT(solid.x, 0);
  EXPECT_LT(solid.x, 1) << "the block lies inside the texture";
  EXPECT_LT(solid.y, 1);
}

}  // namespace
}  // namespace bf

int main(int argc, char** argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing = listing || std::string(argv[i]) == "--gtest_list_tests";
  // Always a display of our own when there can be one: no window on a developer's desktop, no focus taken by
  // its window manager in the middle of a test.
  if (!listing && !std::getenv("BITFALL_TEST_IN_XVFB")) {
    setenv("BITFALL_TEST_IN_XVFB", "1", 1);
    std::string display = std::to_string(100 + ::getpid() % 800);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-n"),       display.data(),
                               const_cast<char*>("-s"),       const_cast<char*>("-screen 0 1280x1024x24")};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());  // returns only when xvfb-run is missing: the desktop's display, or skip
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

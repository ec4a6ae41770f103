// SPDX-License-Identifier: GPL-3.0-or-later
// Every shader program, in every variant the renderers build, compiles both as the desktop's GLSL 330 core
// and as the web build's GLSL ES 3.00 (WebGL 2), checked by Khronos' reference compiler (glslangValidator,
// from Debian's glslang-tools): ES refuses what the desktop lets by, such as an int where a float is wanted,
// and a browser would only say so at run time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/TempFolder.h"
#include "platform/desktop/Shaders.h"
#include "platform/desktop/WorldRenderer.h"

namespace bf {
namespace {

constexpr const char* kValidator = "/usr/bin/glslangValidator";

struct Program {
  std::string name;
  const char* vertex;
  const char* fragment;
  std::string defines;
};

// As WorldRenderer, UiRenderer, Backdrop and GlitchPass build them.
std::vector<Program> everyProgram() {
  std::vector<Program> all = {
      {"backdrop", shaders::kBackdropVertex, shaders::kVertexColourFragment, ""},
      {"glitch", shaders::kFullscreenVertex, shaders::kGlitchFragment, ""},
      {"glow", shaders::kGlowVertex, shaders::kGlowFragment, ""},
      {"line", shaders::kColouredVertex, shaders::kLineFragment, ""},
  };
  for (int pass = 0; pass < 2; ++pass)
    all.push_back({"widgets pass " + std::to_string(pass), shaders::kUiVertex, shaders::kUiFragment,
                   "#define UI_PASS " + std::to_string(pass) + "\n"});
  for (int shading = 0; shading < 3; ++shading)
    for (int edges = 0; edges < 3; ++edges)
      for (int lights : {0, 1, WorldRenderer::kMaxLights}) {
        if (shading != 0 && lights != 0) continue;  // only lit meshes take lights
        all.push_back({"mesh shading " + std::to_string(shading) + " edges " + std::to_string(edges) +
                           " lights " + std::to_string(lights),
                       shaders::kMeshVertex, shaders::kMeshFragment,
                       "#define SHADING " + std::to_string(shading) + "\n#define EDGES " +
                           std::to_string(edges) + "\n#define LIGHTS " + std::to_string(lights) + "\n"});
      }
  return all;
}

// The compiler's complaint, or "" when the shader compiles.
std::string compileProblem(const std::filesystem::path& dir, const std::string& stage,
                           const std::string& text) {
  const std::filesystem::path source = dir / ("shader." + stage), out = dir / "out.txt";
  std::ofstream(source) << text;
  const std::string command = std::string(kValidator) + " " + source.string() + " >" + out.string() + " 2>&1";
  if (std::system(command.c_str()) == 0) return {};
  std::stringstream said;
  said << std::ifstream(out).rdbuf();
  return said.str().empty() ? "the compiler failed" : said.str();
}

TEST(ShaderDialects, EveryProgramCompilesForTheDesktopAndForWebGl2) {
  ASSERT_TRUE(std::filesystem::exists(kValidator)) << kValidator << " is missing: run tools/deps.sh --test";
  TempFolder dir("bitfall-shaders");
  for (const auto& [dialect, preamble] : {std::pair{"GLSL 330 core", shaders::kDesktopPreamble},
                                          std::pair{"GLSL ES 3.00", shaders::kEsPreamble}})
    for (const Program& p : everyProgram()) {
      SCOPED_TRACE(std::string(dialect) + ", " + p.name);
      EXPECT_EQ(compileProblem(dir.path(), "vert", preamble + p.defines + p.vertex), "");
      EXPECT_EQ(compileProblem(dir.path(), "frag", preamble + p.defines + p.fragment), "");
    }
}

}  // namespace
}  // namespace bf

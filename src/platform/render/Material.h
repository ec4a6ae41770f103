// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Materials: how a surface looks (base colour, emitted light, shading kind). They are assets in
// assets/materials/<Name>.json, named by their path without the extension ("Course/Wall"):
//
//   {"color": "#00f0ff", "emission": [0, 0.9, 1], "emissionIntensity": 1.5, "shading": "glow"}
//
// every key optional: colour white, no emission, intensity 1, shading "lit". Shading kinds: "lit" (lit by the
// point lights), "unlit" (flat colour, for backgrounds and markers), "glow" (unlit, with a halo of its
// emission: the neon look).
//
// One engine holds one shared Material per asset name (through the Assets cache): changing a shared material
// changes every renderer that uses it. A renderer changes only its own copy unless asked for the shared one
// (MeshRenderer::material() against materialInUse()).
#include <memory>
#include <string>

#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace bf {

class Assets;

enum class Shading { Lit, Unlit, Glow };
const char* shadingName(Shading s);

struct Material {
  std::string name;  // the asset name, "<asset> (Instance)" for a renderer's own copy, "" when made in code
  Color color{};
  Color emission{0, 0, 0, 1};  // rgb of the light given off; alpha unused
  float emissionIntensity = 1;
  Shading shading = Shading::Lit;

  // Emission times intensity: what the desktop adds to the lit colour (and the halo of glowing materials).
  Color finalEmission() const {
    return Color{emission.r * emissionIntensity, emission.g * emissionIntensity,
                 emission.b * emissionIntensity, 1};
  }
};

using MaterialPtr = std::shared_ptr<Material>;

// The shared material of an asset name, loaded once per engine. Errors name the file and what is wrong.
Result<MaterialPtr> loadMaterial(Assets& assets, const std::string& name);

// A scene value naming a material asset: "Course/Wall", or null for none.
template <>
struct FieldCodec<MaterialPtr> {
  static json save(const MaterialPtr& m);
  static Status load(const json& j, MaterialPtr& m, const LoadContext& ctx);
};

}  // namespace bf

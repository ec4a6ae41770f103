// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws one built-in mesh with a material at its object's world transform. Headless it is state only.
//
// The desktop backend draws every renderer in RenderSystem::meshRenderers() (active and enabled ones):
// meshKind() centred on the object's origin (sphere and capsule of diameter 1, the capsule 2 tall along y; a
// unit cube; a unit quad in the x-y plane facing +z, towards a camera with no rotation), transformed by
// worldMatrix(), coloured by color(), lit or not as shading() says, with emission() added (and shining
// around the mesh: brightly for glowing materials, faintly for lit ones).
//
// Materials: a renderer starts on a shared material (materialInUse()). material() gives the renderer its own
// copy the first time it is asked, so changing that copy's colour changes this renderer only; changing
// materialInUse() changes every renderer that draws with that same material. setMaterial() puts the renderer
// back on a shared material (another renderer's included) until material() is asked again.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Tintable.h"
#include "platform/render/Material.h"

namespace bf {

enum class MeshKind { Sphere, Capsule, Cube, Quad };
const char* meshKindName(MeshKind k);

template <>
struct FieldCodec<MeshKind> {
  static json save(MeshKind k) { return meshKindName(k); }
  static Status load(const json& j, MeshKind& k, const LoadContext&);
};

class MeshRenderer : public Component, public Tintable {
 public:
  MeshKind mesh = MeshKind::Cube;

  // The material drawn with: the shared one, or this renderer's own copy once material() has made it.
  // Null when none is set (drawn white and lit).
  const MaterialPtr& materialInUse() const { return material_; }
  // This renderer's own copy of its material, made on first use (from a default white material when none).
  Material& material();
  void setMaterial(const MaterialPtr& m);
  bool hasOwnMaterial() const { return ownCopy_; }

  // What the desktop reads to draw.
  MeshKind meshKind() const { return mesh; }
  glm::mat4 worldMatrix() const;
  Color color() const { return material_ ? material_->color : Color{}; }
  Color emission() const { return material_ ? material_->finalEmission() : Color{0, 0, 0, 1}; }
  Shading shading() const { return material_ ? material_->shading : Shading::Lit; }

  // Colour of this renderer's own copy, for animation and for the game.
  Color tint() const override { return color(); }
  void setTint(Color c) override { material().color = c; }

  void onEnabled() override;
  void onDisabled() override;

  static void describe(Describe<MeshRenderer>& d);

 private:
  MaterialPtr material_;
  bool ownCopy_ = false;
};

}  // namespace bf

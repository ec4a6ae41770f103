// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace bf {

const char* meshKindName(MeshKind k) {
  switch (k) {
    case MeshKind::Sphere:
      return "sphere";
    case MeshKind::Capsule:
      return "capsule";
    case MeshKind::Cube:
      return "cube";
    case MeshKind::Quad:
      return "quad";
  }
  return "cube";
}

Status FieldCodec<MeshKind>::load(const json& j, MeshKind& k, const LoadContext&) {
  if (j.is_string()) {
    // Matching against meshKindName() keeps loading in step with saving. A new kind must join this
    // list as well as the switch above.
    for (MeshKind m : {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cube, MeshKind::Quad})
      if (j.get<std::string>() == meshKindName(m)) {
        k = m;
        return {};
      }
  }
  return Status::fail("expected \"sphere\", \"capsule\", \"cube\" or \"quad\"");
}

Material& MeshRenderer::material() {
  if (!ownCopy_) {
    auto copy = std::make_shared<Material>(material_ ? *material_ : Material{});
    // "Course/Wall" becomes "Course/Wall (Instance)", and no material gives "Default (Instance)".
    // The old name is read here, before `material_` is replaced.
    copy->name = (material_ ? material_->name : std::string("Default")) + " (Instance)";
    material_ = std::move(copy);
    ownCopy_ = true;
  }
  return *material_;
}

void MeshRenderer::setMaterial(const MaterialPtr& m) {
  material_ = m;
  // Without this reset, the next material() call would hand out the shared material itself for
  // changing.
  ownCopy_ = false;
}

glm::mat4 MeshRenderer::worldMatrix() const {
  return object().worldMatrix();
}

void MeshRenderer::onEnabled() {
  engine().system<RenderSystem>().add(*this);
}
void MeshRenderer::onDisabled() {
  engine().system<RenderSystem>().remove(*this);
}

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
  d.field("mesh", &MeshRenderer::mesh);
  d.property("material", &MeshRenderer::materialInUse, &MeshRenderer::setMaterial);
  // Setting it gives the renderer its own copy of the material, as the game's own colour changes do.
  d.property("color", &MeshRenderer::color, &MeshRenderer::setTint).notInScenes();
}

BF_COMPONENT(MeshRenderer)

}  // namespace bf

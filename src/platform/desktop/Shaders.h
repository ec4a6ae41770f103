// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sources of every pass the desktop and the web build draw, written to compile both as GLSL 330 core
// (OpenGL 3.3) and as GLSL ES 3.00 (WebGL 2): the version line and the precision are the target's preamble,
// added when they are built.
namespace bf::shaders {

// What every shader starts with, before its defines.
extern const char* const kDesktopPreamble;
extern const char* const kEsPreamble;

// World meshes: lit, unlit or glowing. Every world pass leaves its colour premultiplied by alpha, alpha being
// how much it hides of what lies behind.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Lines with a colour per vertex: the gizmo lines of the collider overlay.
extern const char* const kColouredVertex;
// Glows: soft light around glowing meshes, drawn additively on quads around them (discs for round shapes,
// bands around the rectangle of a box), and the trails' strips of light.
extern const char* const kGlowVertex;
extern const char* const kGlowFragment;
// Gizmo lines (the collider overlay).
extern const char* const kLineFragment;
// A full-screen triangle, for the glitch.
extern const char* const kFullscreenVertex;
// The background: triangles placed in pixels of the view, with a colour per vertex.
extern const char* const kBackdropVertex;
extern const char* const kVertexColourFragment;
// The glitch: blocky tearing, colour split, scanlines, and (unless flashing is reduced) flicker and
// inversion.
extern const char* const kGlitchFragment;
// Widgets: text, icons and rectangles from the atlas, and shapes drawn from distance functions, in one batch.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace bf::shaders

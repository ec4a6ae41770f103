#pragma once
// The GLSL 330 sources of every pass the desktop draws (the "#version" line is added when they are built).
namespace bf::shaders {

// World meshes: lit, unlit or glowing, writing colour and glow (what the bloom spreads) to two targets. Every
// world pass leaves its colour premultiplied by alpha, alpha being how much of the background it covers.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Lines and strips with a colour per vertex: trails (camera-facing strips, drawn additively) and gizmo lines.
extern const char* const kColouredVertex;
extern const char* const kTrailFragment;
// Halos: camera-facing discs of soft light around glowing meshes, drawn additively.
extern const char* const kHaloVertex;
extern const char* const kHaloFragment;
// Gizmo lines (the collider overlay).
extern const char* const kLineFragment;
// A full-screen triangle, shared by the post passes.
extern const char* const kFullscreenVertex;
// Bloom: the glow target shrunk to a quarter and spread sideways in one pass; the composite spreads it up and
// down as it reads it. Few passes matter more than few taps to the software renderer: each pass waits for all
// its threads.
extern const char* const kShrinkFragment;
// The background (a dark gradient with a faint grid that drifts with the camera) under the scene, plus bloom,
// with a soft vignette.
extern const char* const kCompositeFragment;
// The glitch: blocky tearing, colour split, scanlines, and (unless flashing is reduced) flicker and
// inversion.
extern const char* const kGlitchFragment;
// Widgets: glyphs from the atlas and shapes drawn from distance functions, in one batch.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace bf::shaders

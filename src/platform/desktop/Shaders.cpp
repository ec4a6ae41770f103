// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/Shaders.h"

namespace bf::shaders {

const char* const kDesktopPreamble = "#version 330 core\n";
// ES has no default precision for floats in fragment shaders; high precision is what the desktop gets.
const char* const kEsPreamble = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// One draw call draws every instance of a mesh with the same program: each instance brings its own transform,
// colour, emission and scale.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;         // locations 2 to 5
layout(location = 6) in mat3 iNormalMatrix;  // locations 6 to 8
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec3 iEmission;
layout(location = 11) in vec3 iScale;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
flat out vec4 vColor;
flat out vec3 vEmission;
flat out vec3 vScale;
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = iNormalMatrix * aNormal;
  vLocal = aPos;
  vColor = iColor;
  vEmission = iEmission;
  vScale = iScale;
  gl_Position = uViewProj * w;
}
)";

// Built in variants: SHADING 0 lit, 1 unlit, 2 glow; EDGES 0 none, 1 box, 2 quad; LIGHTS, the number of point
// lights (lit only). The software renderer runs both sides of every branch and is slow with loops of unknown
// length, so each variant holds only its own work. Colours leave premultiplied by alpha.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
flat in vec4 vColor;
flat in vec3 vEmission;
flat in vec3 vScale;  // the object's scale, so that edges are as thin on a long wall as on a short one
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
#if LIGHTS > 0
uniform vec4 uLightPos[LIGHTS];    // xyz position, w range
uniform vec3 uLightColor[LIGHTS];  // colour times intensity
#endif
out vec4 oColor;
#if EDGES > 0
// Nearness to an edge, 1 on it and 0 a little way in, measured in world units: edges light up like neon tubes.
float edgeGlow() {
  vec3 d = (0.5 - abs(vLocal)) * vScale;
#if EDGES == 2
  float b = min(d.x, d.y);
#else
  // On a face one distance is about zero; the edge is where the next smallest one also gets small.
  float b = d.x + d.y + d.z - min(d.x, min(d.y, d.z)) - max(d.x, max(d.y, d.z));
#endif
  return 1.0 - clamp(b * 9.0, 0.0, 0.8) - clamp((b - 0.09) * 0.77, 0.0, 0.2);
}
#endif
void main() {
  vec3 base = vColor.rgb;
#if SHADING == 1
  vec3 c = base + vEmission;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPos - vWorld);
  float facing = max(dot(n, v), 0.0);
  float f = 1.0 - facing;
  float rim = f * f * f;
#if EDGES > 0
  float edge = edgeGlow();
#else
  float edge = 0.0;
#endif
#if SHADING == 0
  vec3 light = uAmbient;
#if LIGHTS > 0
  for (int i = 0; i < LIGHTS; ++i) {
    vec3 l = uLightPos[i].xyz - vWorld;
    float d = length(l);
    l /= max(d, 1e-4);
    float fall = clamp(1.0 - d / max(uLightPos[i].w, 1e-4), 0.0, 1.0);
    float h = max(dot(n, normalize(l + v)), 0.0);
    h *= h;
    h *= h;
    h *= h;
    light += uLightColor[i] * (fall * fall * (max(dot(n, l), 0.0) * 0.45 + 0.25 * h * h));
  }
#endif
  vec3 c = base * light + vEmission * 0.22 + edge * (vEmission * 1.4 + base * 0.5) + rim * vEmission * 0.8;
#else
  vec3 c = base * (0.45 + 0.35 * facing) + vEmission * (0.45 + 0.8 * rim) + edge * vEmission * 0.8;
  // A white-hot core where the surface faces the camera, the colour towards the outline.
  c = mix(c, vec3(1.0), facing * facing * facing * 0.5 * (1.0 - edge));
#endif
#endif
  oColor = vec4(c * vColor.a, vColor.a);
}
)";

const char* const kColouredVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Each vertex brings where it lies in the glowing shape's own plane and the shape's half size there, both
// in units of how far the glow reaches: a disc around a round shape has no size, a box's glow surrounds its
// rectangle, and a trail (all zeros) is its colour throughout, fading along the strip.
const char* const kGlowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aPlane;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vPlane;
flat out vec2 vHalf;
out vec4 vColor;
void main() {
  vPlane = aPlane;
  vHalf = aHalf;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kGlowFragment = R"(
in vec2 vPlane;
flat in vec2 vHalf;
in vec4 vColor;
out vec4 oColor;
void main() {
  // (1 - d) to the power 1.8 within a few hundredths, without the exp and log a power costs per pixel.
  float t = max(1.0 - length(max(abs(vPlane) - vHalf, 0.0)), 0.0);
  float a = t * t * (1.2 - 0.2 * t);
  oColor = vec4(vColor.rgb * a, 0.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oGlow;
void main() {
  oColor = vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBackdropVertex = R"(
layout(location = 0) in vec2 aPos;  // pixels from the view's bottom left
layout(location = 1) in vec4 aColor;
uniform vec2 uView;                 // the view, pixels
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPos / uView * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kVertexColourFragment = R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

const char* const kGlitchFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uSize;          // pixels
uniform float uSlice;        // which pattern: changes a few times a second
uniform float uSplit;        // colour split, fraction of the width
uniform float uBlockChance;  // share of blocks torn sideways
uniform float uBlockShift;   // how far, fraction of the width
uniform float uScanlines;    // darkening of every other line
uniform float uFlicker;      // brightness jitter
uniform float uInvert;       // chance of an inverted frame
out vec4 oColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
void main() {
  vec2 uv = vUv;
  vec2 block = floor(uv * vec2(6.0, 28.0));
  float r = hash(block + uSlice);
  if (r < uBlockChance) uv.x += (hash(block.yx + uSlice * 1.7) - 0.5) * 2.0 * uBlockShift;
  float band = floor(uv.y * 9.0);
  if (hash(vec2(band, uSlice)) < uBlockChance * 0.5) uv.x += uBlockShift * 0.5;
  // Nearest texels, wrapping sideways: the software renderer fetches those far faster than it filters.
  int w = int(uSize.x);
  ivec2 at = ivec2(fract(uv.x) * uSize.x, clamp(uv.y, 0.0, 1.0) * uSize.y - 0.5);
  int split = int(uSplit * uSize.x);
  vec3 c;
  c.r = texelFetch(uSource, ivec2((at.x + split) % w, at.y), 0).r;
  c.g = texelFetch(uSource, at, 0).g;
  c.b = texelFetch(uSource, ivec2((at.x - split + w) % w, at.y), 0).b;
  c *= 1.0 - uScanlines * step(0.5, fract(gl_FragCoord.y * 0.5));
  c *= 1.0 + (hash(vec2(uSlice, 3.0)) - 0.5) * uFlicker;
  if (hash(vec2(uSlice, 9.0)) < uInvert) c = vec3(1.0) - c;
  oColor = vec4(c, 1.0);
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;    // reference pixels
layout(location = 1) in vec2 aUv;     // atlas (glyphs) or -1..1 across the shape
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;  // kind, half width, half height, corner radius (reference pixels)
uniform vec2 uOrigin;                 // the viewport's top left corner, reference pixels
uniform vec2 uScreen;                 // the viewport's size, reference pixels
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vec2 p = (aPos - uOrigin) / uScreen;
  gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
}
)";

// Built in two variants: UI_PASS 0 draws quads from the atlas (glyphs, icons and plain rectangles alike), so
// that most widgets cost the software renderer one nearest texel per pixel; UI_PASS 1 works out the shapes
// (kinds 2 rounded rectangle, 3 circle, 4 ring, 5 triangle) from distance functions, antialiased.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uAtlas;
out vec4 oColor;
#if UI_PASS == 0
void main() { oColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
#else
float box(vec2 p, vec2 b) { vec2 q = abs(p) - b; return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0); }
float triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)), vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}
void main() {
  int kind = int(vShape.x + 0.5);
  vec2 halfSize = vShape.yz;
  vec2 p = vUv * halfSize;  // reference pixels from the centre
  float r = min(halfSize.x, halfSize.y);
  float d;
  if (kind == 2) {
    float cr = min(vShape.w, r);
    d = box(p, halfSize - cr) - cr;
  } else if (kind == 3) {
    d = (length(vUv) - 1.0) * r;
  } else if (kind == 4) {
    d = abs(length(p) - r * 0.85) - r * 0.12;
  } else {
    d = triangle(vUv, vec2(0.0, -0.9), vec2(0.9, 0.8), vec2(-0.9, 0.8)) * r;
  }
  float aa = max(fwidth(d), 1e-3);
  oColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d / aa, 0.0, 1.0));
}
#endif
)";

}  // namespace bf::shaders

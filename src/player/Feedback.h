// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a run answers what happens in it: sparks where the player bounced or hit a breakable, debris where one
// broke, a jolt of the view when the player is hurt (stunned, spiked) and a harder one when it dies, and the
// "+N" rising where points were won. Only seen: the specks and texts are RenderSystem's, the jolt is
// ScreenEffects' (none with reduced flashing), and every scatter comes from the cosmetic random source.
#include "platform/core/Math.h"

namespace bf {

class Engine;
class Object;

namespace feedback {

// A bounce or a breakable's hit at `at`, thrown out along `normal` (from the surface towards the player), in
// the colour of `surface` when it is drawn.
void contact(Engine& engine, Vec3 at, Vec3 normal, const Object* surface);
// A breakable falling apart: debris over its width.
void broke(Engine& engine, const Object& breakable, Color color);
// The player hurt at `at`.
void hurt(Engine& engine, Vec3 at);
// The player's death at `at`.
void died(Engine& engine, Vec3 at, Color color);
// `points` won at `at`.
void pointsWon(Engine& engine, Vec3 at, int points);

// Seconds and world units of the two jolts.
inline constexpr float kHurtShakeSeconds = 0.25f, kHurtShake = 0.3f;
inline constexpr float kDeathShakeSeconds = 0.45f, kDeathShake = 0.55f;

}  // namespace feedback
}  // namespace bf

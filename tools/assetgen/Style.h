// The house style shared by all pictures: soft ink outlines, a drop shadow, light from the top left,
// glossy balls and bevelled plates.
#pragma once

#include "Canvas.h"
#include "Color.h"
#include "Path.h"

namespace style {

// Outline width at 64 pixels per world unit; interface art at 3x uses about twice this.
inline constexpr float kOutline = 2.5f;

// Outlines everything drawn on `c` and puts a soft shadow under it.
void finish(Canvas& c, float outline = kOutline, int drop = 3, float blur = 2.5f, float shadowAlpha = 0.3f);
// A gradient from a lighter to a darker shade of `base` between two heights.
Paint lit(const Color& base, float top, float bottom, float amount = 0.25f);
// A gradient across a horizontal cylinder or a vertical bar between two x positions (light on the left).
Paint across(const Color& base, float left, float right, float amount = 0.3f);
// A shaded sphere with a specular spot.
void ball(Canvas& c, Vec2 centre, float radius, const Color& base, float gloss = 0.7f);
// A shape filled with a top-lit gradient, a light upper lip and a dark lower lip.
void bevel(Canvas& c, const Path& shape, const Color& base, float top, float bottom, int depth = 3);
// A white highlight ellipse painted only over what is already drawn.
void shine(Canvas& c, Vec2 centre, float rx, float ry, float alpha = 0.45f, float rotation = 0.0f);
// A translucent ink ellipse on the ground.
void groundShadow(Canvas& c, Vec2 centre, float rx, float ry, float alpha = 0.25f);
// A small shaded rivet.
void rivet(Canvas& c, Vec2 centre, float radius, const Color& base);
// An upright cylinder seen from above at an angle: the side from `top` down by `height`, then the lid.
void cylinder(Canvas& c, Vec2 top, float rx, float ry, float height, const Color& side, const Color& lid);
// A lumpy closed outline around an ellipse: radius modulated by a few random waves.
Path blob(Vec2 centre, float rx, float ry, float wobble, unsigned seed, float rotation = 0.0f);
// A jagged lightning bolt from a to b.
Path bolt(Vec2 a, Vec2 b, int kinks, float jitter, float width, unsigned seed);

}  // namespace style

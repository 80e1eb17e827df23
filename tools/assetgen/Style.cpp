// The house style.
#include "Style.h"

#include "Palette.h"
#include "Random.h"

#include <cmath>

namespace style {

// Meant as the last step on a canvas, because it works on whatever has been drawn so far. The
// outline goes on before the shadow, so the shadow is not itself outlined. A shadowAlpha of zero
// skips the shadow entirely.
void finish(Canvas& c, float outline, int drop, float blur, float shadowAlpha) {
    c.outline(outline, palette::ink.withAlpha(0.92f));
    if (shadowAlpha > 0.0f) {
        c.shadow(0, drop, blur, palette::ink.withAlpha(shadowAlpha));
    }
}

Paint lit(const Color& base, float top, float bottom, float amount) {
    return Paint::vertical(top, bottom, base.shade(amount), base.shade(-amount));
}

// The brightest stop sits 30 percent in rather than at the edge, and the left edge is darkened
// only half as much as the right. With amount 0.3 the stops are shades -0.15, 0.3, plain base and
// -0.3.
Paint across(const Color& base, float left, float right, float amount) {
    return Paint::linear({left, 0.0f}, {right, 0.0f},
                         {{0.0f, base.shade(-amount * 0.5f)},
                          {0.3f, base.shade(amount)},
                          {0.65f, base},
                          {1.0f, base.shade(-amount)}});
}

void ball(Canvas& c, Vec2 centre, float radius, const Color& base, float gloss) {
    // The light sits about 0.53 radius up and left of the centre, so the far rim is about 1.53
    // radius away. The 1.5 radius gradient therefore reaches its darkest stop just at the lower
    // right rim.
    const Vec2 light = centre + Vec2{-0.35f * radius, -0.4f * radius};
    c.fill(Path::circle(centre, radius),
           Paint::radial(light, radius * 1.5f,
                         {{0.0f, base.shade(0.45f)}, {0.45f, base}, {1.0f, base.shade(-0.4f)}}));
    if (gloss > 0.0f) {
        c.fill(Path::ellipse(centre + Vec2{-0.32f * radius, -0.42f * radius}, radius * 0.32f, radius * 0.2f,
                             -0.6f),
               palette::cream, Blend::Atop, gloss);
    }
}

void bevel(Canvas& c, const Path& shape, const Color& base, float top, float bottom, int depth) {
    const Mask m = Mask::of(shape, c.width(), c.height());
    c.fill(m, lit(base, top, bottom, 0.18f));
    // Cutting away the same mask moved down leaves only a strip along the upper edge. With depth
    // 3, a plate on rows 10 to 49 keeps rows 10 to 12.
    Mask upper = m;
    upper.cut(m.shifted(0, depth));
    c.fill(upper, base.shade(0.45f), Blend::Atop, 0.8f);
    Mask lower = m;
    lower.cut(m.shifted(0, -depth));
    c.fill(lower, base.shade(-0.35f), Blend::Atop, 0.8f);
}

void shine(Canvas& c, Vec2 centre, float rx, float ry, float alpha, float rotation) {
    c.fill(Path::ellipse(centre, rx, ry, rotation), palette::cream, Blend::Atop, alpha);
}

void groundShadow(Canvas& c, Vec2 centre, float rx, float ry, float alpha) {
    Mask m = Mask::of(Path::ellipse(centre, rx, ry), c.width(), c.height());
    c.fill(m.blurred(2.0f), palette::ink, Blend::Over, alpha);
}

void rivet(Canvas& c, Vec2 centre, float radius, const Color& base) {
    // A dark disc pushed down by 0.35 radius shows below the head as its shadow.
    c.fill(Path::circle(centre + Vec2{0.0f, radius * 0.35f}, radius), base.shade(-0.5f));
    c.fill(Path::circle(centre, radius),
           Paint::radial(centre - Vec2{radius * 0.4f, radius * 0.4f}, radius * 1.6f,
                         {{0.0f, base.shade(0.6f)}, {1.0f, base.shade(-0.2f)}}));
}

void cylinder(Canvas& c, Vec2 top, float rx, float ry, float height, const Color& side, const Color& lid) {
    Path body = Path::rect(top.x - rx, top.y, rx * 2.0f, height);
    body.add(Path::ellipse(top + Vec2{0.0f, height}, rx, ry));
    c.fill(body, across(side, top.x - rx, top.x + rx));
    // The lid goes on last to hide the flat top edge of the body. The whole figure spans top.y -
    // ry to top.y + height + ry.
    c.fill(Path::ellipse(top, rx, ry),
           Paint::vertical(top.y - ry, top.y + ry, lid.shade(0.25f), lid.shade(-0.1f)));
}

Path blob(Vec2 centre, float rx, float ry, float wobble, unsigned seed, float rotation) {
    Random rng(seed);
    float phase[3];
    for (float& p : phase) {
        p = rng.range(0.0f, 2.0f * kPi);
    }
    std::vector<Vec2> pts;
    const int n = 96;
    for (int i = 0; i < n; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        // The three weights add up to 1, so the factor stays within 1 - wobble and 1 + wobble.
        // Whole wave counts of 2, 3 and 5 per turn make the outline close without a step.
        const float k =
            1.0f + wobble * (0.5f * std::sin(2.0f * t + phase[0]) + 0.3f * std::sin(3.0f * t + phase[1]) +
                             0.2f * std::sin(5.0f * t + phase[2]));
        pts.push_back(centre + Vec2{rx * k * std::cos(t), ry * k * std::sin(t)}.rotated(rotation));
    }
    return Path::polygon(pts);
}

Path bolt(Vec2 a, Vec2 b, int kinks, float jitter, float width, unsigned seed) {
    Random rng(seed);
    std::vector<Vec2> pts{a};
    const Vec2 side = (b - a).normalized().perpendicular();
    // Only inner points are displaced, so both ends stay exact. With kinks 4 they lie at 0.25, 0.5
    // and 0.75 of the way; with 1 or less the bolt is straight.
    for (int i = 1; i < kinks; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kinks);
        pts.push_back(a + (b - a) * t + side * (rng.signedUnit() * jitter));
    }
    pts.push_back(b);
    return Path::taperedStroke(pts, width, width * 0.35f);
}

}  // namespace style

// Effects glow rather than sit on the ground, so most get no ink outline and no shadow; their edges are
// soft and their cores light.
#include "EffectArt.h"

#include "Palette.h"
#include "Random.h"
#include "Style.h"
#include "Symbols.h"

#include <algorithm>
#include <cmath>

namespace effect_art {

namespace {

// Paints the health bar, weapon effects, drone and particles, each on a canvas of its own, and
// hands them to an AssetWriter under fixed names. Most effects start with a blurred or wide shape
// and add smaller, lighter ones on top, so the drawing order makes the glow. Parts that need an
// ink line are outlined on a separate canvas first, which keeps the line away from the glow around
// them. Random details come from generators with fixed seeds, and adding or removing a draw
// changes the values that later draws receive.
Canvas healthBack() {
    Canvas c(64, 10);
    c.fill(Path::roundedRect(0, 0, 64, 10, 5), palette::ink.withAlpha(0.9f));
    c.fill(Path::roundedRect(1.5f, 1.5f, 61, 7, 3.5f), palette::ink.shade(-0.4f));
    return c;
}

// The canvas size and the 1.5 inset match the trough in healthBack, so the two pictures line up
// when one is laid over the other. Change both together.
Canvas healthFill() {
    Canvas c(64, 10);
    c.fill(Path::roundedRect(1.5f, 1.5f, 61, 7, 3.5f),
           Paint::vertical(1.5f, 8.5f, palette::uiGreenLight, palette::uiGreen));
    c.fill(Path::roundedRect(3, 2.5f, 58, 2, 1), palette::cream, Blend::Atop, 0.45f);
    return c;
}

// One layer of the flame: a cone from the muzzle at the top centre, wavy sides, a rounded far end.
Path flameLayer(float length, float width, float phase, float wave) {
    std::vector<Vec2> left;
    std::vector<Vec2> right;
    const int n = 60;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // Half the flame's width at t. It starts at 2 at the muzzle, widens, and closes to 0 at
        // the far end, where the sixth power keeps the tip blunt. With width 29, t = 0.5 gives
        // about 18.7. The max guards the square root against a negative argument.
        const float w =
            width * std::pow(t, 0.7f) * std::sqrt(std::max(0.0f, 1.0f - std::pow(t, 6.0f))) + 2.0f * (1 - t);
        const float y = t * length;
        // The two sides use different frequencies and phases, so the flame is not a mirror image
        // of itself.
        left.push_back({32.0f - w * (1.0f + wave * std::sin(t * 17.0f + phase)), y});
        right.push_back({32.0f + w * (1.0f + wave * std::sin(t * 15.0f + phase * 1.7f + 1.0f)), y});
    }
    std::vector<Vec2> pts(left.begin(), left.end());
    // The right side is appended in reverse, so the outline runs down the left and back up the
    // right without crossing itself.
    pts.insert(pts.end(), right.rbegin(), right.rend());
    return Path::polygon(pts);
}

Canvas fireStream() {
    Canvas c(64, 192);
    struct Layer {
        float length, width, phase, blur;
        Color color;
        float alpha;
    };
    // The longest and widest layer comes first and each later one is smaller and lighter, leaving
    // the hot core on top. The longest ends at 188 of 192, which leaves room for its blur.
    const Layer layers[] = {{188, 29, 0.0f, 1.6f, palette::fireRed, 0.85f},
                            {172, 22, 1.3f, 1.4f, palette::fireOrange, 0.95f},
                            {150, 14, 2.1f, 1.2f, palette::fireYellow, 1.0f},
                            {118, 7, 3.0f, 1.0f, palette::fireLight, 1.0f}};
    for (const Layer& l : layers) {
        const Mask m = Mask::of(flameLayer(l.length, l.width, l.phase, 0.12f), 64, 192).blurred(l.blur);
        c.fill(m, l.color, Blend::Over, l.alpha);
    }
    // Embers thrown off the stream's sides.
    Random rng(5);
    for (int i = 0; i < 12; ++i) {
        const float t = rng.range(0.25f, 0.95f);
        const float side = rng.uniform() < 0.5f ? -1.0f : 1.0f;
        // Embers spread out with distance, as the flame does: the sideways offset is 13.5 at t =
        // 0.25 and 28.9 at t = 0.95, before the small random shift.
        const Vec2 p{32.0f + side * (8.0f + 22.0f * t) + rng.signedUnit() * 3.0f, t * 180.0f};
        c.fill(Path::circle(p, rng.range(1.2f, 2.4f)), i % 2 ? palette::fireYellow : palette::fireLight);
    }
    return c;
}

Canvas electricSpark() {
    Canvas c(32, 32);
    const Vec2 m{16, 16};
    c.fill(Mask::of(Path::circle(m, 10), 32, 32).blurred(2.5f), palette::electric, Blend::Over, 0.7f);
    Canvas bolts(32, 32);
    for (int i = 0; i < 5; ++i) {
        // Five bolts stand 72 degrees apart, and subtracting a quarter turn points the first one
        // straight up.
        const float a = 2.0f * kPi * static_cast<float>(i) / 5.0f - kPi * 0.5f;
        bolts.fill(style::bolt(m, m + Vec2::polar(14.0f, a), 3, 2.0f, 2.4f, 40 + static_cast<unsigned>(i)),
                   palette::electricLight);
    }
    // Only the bolts are on this canvas, so the soft glow gets no line around it.
    bolts.outline(1.0f, palette::electricDark);
    c.draw(bolts);
    // The disc goes on last to cover the point where the bolts meet.
    c.fill(Path::circle(m, 4.5f), palette::cream);
    return c;
}

Canvas toxicCloud() {
    Canvas c(128, 128);
    // Centres and radii are paired by index, and both loops below count to nine, so the lists and
    // the loops must change together.
    const Vec2 puffs[] = {{64, 70}, {40, 72}, {88, 72}, {52, 50}, {78, 48},
                          {64, 38}, {30, 86}, {98, 86}, {64, 90}};
    const float radii[] = {30, 22, 22, 22, 22, 18, 14, 14, 20};
    Mask body(128, 128);
    for (int i = 0; i < 9; ++i) {
        // The circles are merged into one mask before painting. Filled one by one at partial
        // opacity, they would show darker where they overlap.
        body.unite(Path::circle(puffs[i], radii[i]));
    }
    const Mask soft = body.blurred(1.5f);
    c.fill(soft.rim(2.5f, 0.0f), palette::toxicDeep, Blend::Over, 0.55f);
    c.fill(soft,
           Paint::radial({58, 52}, 64,
                         {{0.0f, palette::toxicLight}, {0.5f, palette::toxic}, {1.0f, palette::toxicDark}}),
           Blend::Over, 0.8f);
    // Inner puffs lighter on their lit side.
    for (int i = 0; i < 9; ++i) {
        // Each highlight has half its puff's radius and moves up and left with it: a radius of 30
        // gives a shift of (-7.5, -9) and a radius of 15.
        c.fill(Path::circle(puffs[i] + Vec2{-radii[i] * 0.25f, -radii[i] * 0.3f}, radii[i] * 0.5f),
               palette::toxicLight, Blend::Atop, 0.35f);
    }
    Random rng(17);
    for (int i = 0; i < 8; ++i) {
        // Values in braces are evaluated left to right, so x is always drawn before y.
        const Vec2 p{rng.range(30, 98), rng.range(40, 96)};
        const float r = rng.range(2.0f, 4.5f);
        // The smallest radius is 2, so taking off 1.2 still leaves a positive inner radius.
        c.fill(Path::ring(p, r, r - 1.2f), palette::toxicLight, Blend::Atop, 0.8f);
    }
    return c;
}

Canvas deceleratorShell() {
    Canvas c(32, 32);
    c.fill(Mask::of(Path::circle({16, 16}, 14), 32, 32).blurred(2.0f), palette::frost, Blend::Over, 0.55f);
    // The ball is outlined apart from the glow already on c; otherwise the line would form around
    // the glow.
    Canvas ball(32, 32);
    style::ball(ball, {16, 16}, 9, palette::frost, 0.9f);
    ball.fill(symbols::snowflake({16, 16}, 6, 1.5f), palette::cream, Blend::Atop, 0.9f);
    ball.outline(1.6f, palette::frostDeep);
    c.draw(ball);
    return c;
}

Canvas blastFrost() {
    Canvas c(128, 128);
    const Vec2 m{64, 64};
    c.fill(Mask::of(Path::circle(m, 52), 128, 128).blurred(3.0f), palette::frostLight, Blend::Over, 0.25f);
    const Mask ring = Mask::of(Path::ring(m, 56, 42), 128, 128).blurred(2.0f);
    c.fill(ring, palette::frost, Blend::Over, 0.85f);
    c.fill(Mask::of(Path::ring(m, 52, 47), 128, 128).blurred(1.0f), palette::frostLight);
    // Ice shards flung outwards.
    Random rng(23);
    Canvas shards(128, 128);
    for (int i = 0; i < 12; ++i) {
        // Shards are 30 degrees apart, and the random turn of about 0.15 radians is well under
        // half of that, so they keep their order round the ring.
        const float a = 2.0f * kPi * static_cast<float>(i) / 12.0f + rng.signedUnit() * 0.15f;
        const Vec2 dir = Vec2::polar(1.0f, a);
        const float r0 = rng.range(36.0f, 42.0f);
        // The tips reach at most 62 of the 64 pixels to the edge, which leaves room for the 1.4
        // outline.
        const float r1 = rng.range(54.0f, 62.0f);
        const Vec2 side = dir.perpendicular() * rng.range(3.0f, 5.0f);
        // A triangle with its base across the ring's inner edge and its tip pointing outwards,
        // dark at the base and light at the tip.
        shards.fill(Path::polygon({m + dir * r0 + side, m + dir * r1, m + dir * r0 - side}),
                    Paint::linear(m + dir * r0, m + dir * r1,
                                  {{0.0f, palette::frostDark}, {1.0f, palette::frostLight}}));
    }
    shards.outline(1.4f, palette::frostDeep);
    c.draw(shards);
    for (int i = 0; i < 6; ++i) {
        const Vec2 p = m + Vec2::polar(rng.range(14, 34), rng.range(0, 2 * kPi));
        c.fill(Path::star(p, 4.5f, 1.3f, 4), palette::cream);
    }
    return c;
}

Canvas blastFire() {
    Canvas c(128, 128);
    const Vec2 m{64, 64};
    Random rng(29);
    // A ragged ball of fire in rings of colour, each a bumpy outline.
    struct Ring {
        float radius, wobble;
        Color color;
    };
    const Ring rings[] = {{50, 0.16f, palette::fireDeep},
                          {44, 0.15f, palette::fireRed},
                          {34, 0.14f, palette::fireOrange},
                          {24, 0.12f, palette::fireYellow},
                          {13, 0.1f, palette::fireLight}};
    unsigned seed = 300;
    for (const Ring& r : rings) {
        // Each ring has its own generator, seeded 300 to 304, so changing how one is drawn leaves
        // the bumps of the others alone.
        Random bumps(seed++);
        std::vector<float> height(12);
        for (float& h : height) {
            h = bumps.range(0.4f, 1.0f);
        }
        const float turn = bumps.range(0.0f, 2.0f * kPi);
        std::vector<Vec2> pts;
        // Twelve lobes of ten points each; the 12 must match the number of heights, since k
        // indexes that list.
        const int n = 12 * 10;
        for (int i = 0; i < n; ++i) {
            const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            const int k = i / 10;
            // Each lobe is a rounded bump of its own height.
            const float lobe =
                std::sin(kPi * static_cast<float>(i % 10) / 10.0f) * height[static_cast<std::size_t>(k)];
            // For the outer ring the valleys lie at 50 * 0.84 = 42 and the highest possible bump
            // at 50 * 1.08 = 54.
            pts.push_back(m + Vec2::polar(r.radius * (1.0f - r.wobble + r.wobble * 1.5f * lobe), t + turn));
        }
        c.fill(Mask::of(Path::polygon(pts), 128, 128).blurred(0.8f), r.color);
    }
    // Sparks and smoke puffs outside the ball.
    for (int i = 0; i < 10; ++i) {
        const float a = rng.range(0, 2 * kPi);
        const Vec2 p = m + Vec2::polar(rng.range(48, 58), a);
        // Numbers 0, 3, 6 and 9 become grey smoke and the other six are sparks.
        c.fill(Path::circle(p, rng.range(2.0f, 3.5f)), i % 3 == 0 ? palette::stoneDark : palette::fireYellow);
    }
    return c;
}

Canvas drone() {
    Canvas c(48, 48);
    const Vec2 m{24, 24};
    Canvas body(48, 48);
    body.fill(symbols::droneTop(m, 20), style::lit(palette::steelDark, 4, 44));
    for (int i = 0; i < 4; ++i) {
        // The rotors sit on the diagonals, about 10.2 pixels from the centre along each axis. The
        // blade loop below repeats this angle and radius, and both must agree for the blades to
        // stay over their hubs.
        const float a = kPi * 0.25f + kPi * 0.5f * static_cast<float>(i);
        const Vec2 rotor = m + Vec2::polar(14.4f, a);
        body.fill(Path::circle(rotor, 5.6f), palette::steelDeep);
    }
    body.fill(Path::roundedRect(15, 17, 20, 14, 5), style::lit(palette::techno, 17, 31));
    // The nose faces +x: a camera eye and a light.
    body.fill(Path::circle({34, 24}, 3.8f), palette::ink);
    body.fill(Path::circle({34.8f, 23.2f}, 1.6f), palette::technoLight);
    style::finish(body, 1.8f, 3, 1.8f, 0.3f);
    // The body is finished before the blades are added, so they stay soft and get no ink line.
    c.draw(body);
    // Spinning blades as a blur over each rotor.
    for (int i = 0; i < 4; ++i) {
        const float a = kPi * 0.25f + kPi * 0.5f * static_cast<float>(i);
        const Vec2 rotor = m + Vec2::polar(14.4f, a);
        c.fill(Mask::of(Path::circle(rotor, 8.5f), 48, 48).blurred(0.8f), palette::steelLight, Blend::Over,
               0.35f);
        // The blade is a 16 pixel line through the hub, turned one radian from the arm so that it
        // does not lie along it.
        c.fill(Path::stroke({rotor + Vec2::polar(8, a + 1.0f), rotor - Vec2::polar(8, a + 1.0f)}, 1.6f),
               palette::cream, Blend::Over, 0.7f);
    }
    return c;
}

Canvas particleDot() {
    Canvas c(32, 32);
    // Opacity falls from full at the centre to 0.75 at 45 percent of the radius and to nothing at
    // the rim, so the dot has no visible edge.
    c.fill(Path::circle({16, 16}, 15.5f), Paint::radial({16, 16}, 15.5f,
                                                        {{0.0f, palette::cream},
                                                         {0.45f, palette::cream.withAlpha(0.75f)},
                                                         {1.0f, palette::cream.withAlpha(0.0f)}}));
    return c;
}

Canvas particleSmoke() {
    Canvas c(64, 64);
    Mask puff(64, 64);
    for (const auto& [p, r] :
         {std::pair{Vec2{32, 36}, 17.0f}, std::pair{Vec2{20, 38}, 11.0f}, std::pair{Vec2{44, 38}, 11.0f},
          std::pair{Vec2{26, 24}, 11.0f}, std::pair{Vec2{39, 23}, 12.0f}}) {
        // Joining the circles before the blur gives one soft silhouette with even opacity and no
        // seams inside.
        puff.unite(Path::circle(p, r));
    }
    c.fill(puff.blurred(3.0f), Paint::vertical(8, 56, palette::cream, palette::stone), Blend::Over, 0.85f);
    return c;
}

}  // namespace

// Each name belongs to one picture and becomes its file name. The calls do not depend on each
// other, so their order is free.
void paint(AssetWriter& out) {
    out.picture("healthbar_back", healthBack());
    out.picture("healthbar_fill", healthFill());
    out.picture("fire_stream", fireStream());
    out.picture("electric_spark", electricSpark());
    out.picture("toxic_cloud", toxicCloud());
    out.picture("decelerator_shell", deceleratorShell());
    out.picture("blast_frost", blastFrost());
    out.picture("blast_fire", blastFire());
    out.picture("drone", drone());
    out.picture("particle_dot", particleDot());
    out.picture("particle_smoke", particleSmoke());
}

}  // namespace effect_art

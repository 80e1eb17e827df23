// Ground tiles, base, portal and scenery.
#include "TerrainArt.h"

#include "Noise.h"
#include "Palette.h"
#include "Random.h"
#include "Style.h"

#include <algorithm>
#include <cmath>

namespace terrain_art {

namespace {

// Fills a tile with gently varying colour from periodic noise, so copies side by side show no seam.
void noiseGround(Canvas& c, const Color& low, const Color& high, unsigned seed, int cells) {
    const Noise noise(seed);
    // The same cell count sets the scale and is passed to the noise as its period. With 256 pixels
    // and 4 cells a cell is 64 pixels, so x = 256 would be coordinate 4, which matches 0. The
    // scale comes from the width alone, so the tile must be square to repeat downwards as well.
    const float cell = static_cast<float>(c.width()) / static_cast<float>(cells);
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const float n =
                noise.fractal(static_cast<float>(x) / cell, static_cast<float>(y) / cell, cells, 4, 0.55f);
            // Stretches the middle of the noise range over the full colour range: 0.25 or less
            // gives the low colour, 0.5 the midpoint, and 0.75 or more the high colour.
            c.setPixel(x, y, low.mix(high, std::clamp((n - 0.25f) * 2.0f, 0.0f, 1.0f)));
        }
    }
}

// Draws its random numbers from the caller's generator, so each tuft differs and also moves on the
// sequence for whatever is painted next.
void grassTuft(Canvas& c, Vec2 root, float size, Random& rng, float alpha) {
    const int blades = rng.integer(3, 5);
    for (int i = 0; i < blades; ++i) {
        // Spreads the blades evenly around upright, then adds some jitter. Four blades lean by
        // about -0.53, -0.18, 0.18 and 0.53 radians before the jitter of up to 0.15.
        const float lean = (static_cast<float>(i) - static_cast<float>(blades - 1) * 0.5f) * 0.35f +
                           rng.signedUnit() * 0.15f;
        const Vec2 tip = root + Vec2{std::sin(lean) * size, -std::cos(lean) * size};
        // The control point takes only 30 percent of the sideways lean at about half the height,
        // so the blade rises steeply first and bends over near its tip.
        const Vec2 mid = root + Vec2{std::sin(lean) * size * 0.3f, -size * 0.55f};
        const Path blade =
            Path::taperedStroke(Path::quadratic(root, mid, tip, 6), size * 0.28f, size * 0.05f);
        c.fillWrapped(blade, palette::grassDeep, Blend::Over, alpha);
        // A fainter light copy moved up and left leaves the dark blade showing on the side away
        // from the light.
        c.fillWrapped(blade.translated({-0.8f, -0.6f}), palette::grassLight, Blend::Over, alpha * 0.55f);
    }
}

Canvas grass() {
    Canvas c(256, 256);
    noiseGround(c, palette::grass.shade(-0.05f), palette::grass.shade(0.07f), 101, 4);
    // One generator feeds patches, tufts and specks in turn, so adding or removing a draw anywhere
    // changes everything painted after it.
    Random rng(7);
    // Soft lighter and darker patches.
    for (int i = 0; i < 10; ++i) {
        const Vec2 p{rng.range(0, 256), rng.range(0, 256)};
        const Color tone = (i % 2 == 0) ? palette::grassLight : palette::grassDark;
        // Wrapped fills bring whatever crosses an edge back in on the opposite side. A plain fill
        // would cut patches off there and show the seam.
        c.fillWrapped(style::blob(p, rng.range(18, 34), rng.range(12, 24), 0.2f, 200 + i), tone, Blend::Over,
                      0.12f);
    }
    for (int i = 0; i < 46; ++i) {
        grassTuft(c, {rng.range(0, 256), rng.range(0, 256)}, rng.range(6, 10), rng, 0.45f);
    }
    // Specks of clover and light.
    for (int i = 0; i < 40; ++i) {
        const Vec2 p{rng.range(0, 256), rng.range(0, 256)};
        c.fillWrapped(Path::circle(p, rng.range(1.0f, 2.0f)), palette::grassLight, Blend::Over, 0.5f);
    }
    return c;
}

Path pebble(Vec2 centre, float size, unsigned seed) {
    // Flattened to 78 percent of its width, so a pebble looks as if it lies on the ground.
    return style::blob(centre, size, size * 0.78f, 0.18f, seed);
}

void stone(Canvas& c, Vec2 centre, float size, unsigned seed, const Color& base) {
    const Path p = pebble(centre, size, seed);
    // The same outline moved down by 1.6 pixels forms the stone's shadow, so it has to be painted
    // before the body.
    c.fillWrapped(p.translated({0.0f, 1.6f}), palette::dirtDeep, Blend::Over, 0.45f);
    c.fillWrapped(p,
                  Paint::linear(centre - Vec2{size, size}, centre + Vec2{size, size},
                                {{0.0f, base.shade(0.2f)}, {1.0f, base.shade(-0.08f)}}),
                  Blend::Over, 0.85f);
    // A smaller pebble toward the upper left serves as the highlight. The next seed gives it an
    // outline of its own rather than a shrunken copy of the stone.
    c.fillWrapped(pebble(centre + Vec2{-size * 0.25f, -size * 0.3f}, size * 0.35f, seed + 1), palette::cream,
                  Blend::Over, 0.25f);
}

Canvas road() {
    Canvas c(128, 128);
    noiseGround(c, palette::dirt.shade(-0.04f), palette::dirt.shade(0.06f), 303, 4);
    Random rng(31);
    // Worn ruts along the road's length.
    for (int i = 0; i < 8; ++i) {
        const Vec2 p{rng.range(0, 128), rng.range(0, 128)};
        // The patches are about twice as wide as they are high, which stretches them along x, the
        // direction of the road.
        c.fillWrapped(style::blob(p, rng.range(10, 20), rng.range(5, 10), 0.25f, 400 + i),
                      (i % 2 == 0) ? palette::dirtDark : palette::dirtLight, Blend::Over, 0.18f);
    }
    // Flat cobbles on a jittered grid, some missing, so the tile reads as a worn path.
    for (int gy = 0; gy < 4; ++gy) {
        for (int gx = 0; gx < 4; ++gx) {
            // Skips about 45 percent of the 16 places, leaving around nine stones. A skipped place
            // draws no further numbers, so a new threshold also rearranges the stones that follow.
            if (rng.uniform() < 0.45f) {
                continue;
            }
            // Centres start at 16, 48, 80 and 112 and move by up to 9 pixels each way, so
            // neighbouring centres stay at least 14 pixels apart and the grid is hard to notice.
            const Vec2 p{static_cast<float>(gx) * 32.0f + 16.0f + rng.signedUnit() * 9.0f,
                         static_cast<float>(gy) * 32.0f + 16.0f + rng.signedUnit() * 9.0f};
            const Color tone = rng.uniform() < 0.5f ? palette::stone : palette::dirtLight;
            // The grid index gives each place its own seed, 500 to 515, and so its own outline.
            stone(c, p, rng.range(6.0f, 10.0f), 500 + static_cast<unsigned>(gy * 4 + gx), tone);
        }
    }
    for (int i = 0; i < 30; ++i) {
        const Vec2 p{rng.range(0, 128), rng.range(0, 128)};
        c.fillWrapped(Path::circle(p, rng.range(0.8f, 1.8f)),
                      rng.uniform() < 0.5f ? palette::dirtDeep : palette::dirtLight, Blend::Over, 0.55f);
    }
    return c;
}

// Grass overhanging the road: grass on the top rows, the road's side below left clear. Repeats sideways.
Canvas roadEdge() {
    Canvas c(128, 32);
    Random rng(47);
    std::vector<Vec2> edge;
    // 33 points at 4 pixel steps include both x = 0 and x = 128, so the edge spans the full tile.
    for (int i = 0; i <= 32; ++i) {
        const float x = static_cast<float>(i) * 4.0f;
        // The waves complete exactly 3 and 5 cycles over 128 pixels, so the edge has the same
        // height at both ends and repeats without a step. Together they move it by at most 2.5
        // pixels, between 10.5 and 15.5.
        const float wave =
            std::sin(x / 128.0f * 2.0f * kPi * 3.0f) * 1.5f + std::sin(x / 128.0f * 2.0f * kPi * 5.0f + 1.0f);
        edge.push_back({x, 13.0f + wave});
    }
    std::vector<Vec2> poly{{-1, -1}, {129, -1}};
    // The top corners run left to right, so the wavy edge is added from right to left. In its own
    // order the outline would cross itself.
    for (auto it = edge.rbegin(); it != edge.rend(); ++it) {
        poly.push_back(*it);
    }
    // A dark lip where the grass meets the dirt.
    std::vector<Vec2> lip = poly;
    for (Vec2& v : lip) {
        // Only the wavy points have a positive y; the top corners at -1 stay put. The lip thus
        // extends 3 pixels below the grass painted over it next.
        v.y += (v.y > 0.0f) ? 3.0f : 0.0f;
    }
    c.fillWrapped(Path::polygon(lip), palette::dirtDeep, Blend::Over, 0.55f);
    c.fillWrapped(Path::polygon(poly), Paint::vertical(0, 16, palette::grass, palette::grassDark));
    for (int i = 0; i < 14; ++i) {
        const float x = rng.range(0, 128);
        // Roots at 15 to 18 put the tufts around the lowest part of the wave, where their blades
        // grow up across the edge and break its smooth line.
        grassTuft(c, {x, 15.0f + rng.range(0.0f, 3.0f)}, rng.range(5, 8), rng, 0.75f);
    }
    return c;
}

}  // namespace

// All shapes are laid out on a 192 unit square and multiplied by k, so the castle can be painted
// larger with sharp edges. A k of 2 gives a 384 pixel canvas.
Canvas castle(float k) {
    // P scales a finished path and K a single length. Anything handed to the canvas or the style
    // helpers must pass through one of them, or it stays at its 192 unit size when k changes.
    const auto P = [k](const Path& p) { return p.scaled(k, k); };
    const auto K = [k](float v) { return v * k; };
    const int size = static_cast<int>(std::lround(192.0f * k));
    Canvas c(size, size);
    style::groundShadow(c, {K(96), K(172)}, K(86), K(14), 0.3f);
    // Curtain wall with crenellations.
    Path wall = Path::rect(34, 78, 124, 94);
    for (int i = 0; i < 6; ++i) {
        // Merlons are 13 wide and 21 apart, so the last one ends at 154, inside the wall's right
        // edge at 158. They reach 2 units into the wall, whose top is at 78, and so join it
        // without a gap.
        wall.add(Path::rect(36.0f + static_cast<float>(i) * 21.0f, 66, 13, 14));
    }
    c.fill(P(wall), style::lit(palette::stone, K(66), K(172), 0.15f));
    // Brick courses.
    for (int row = 0; row < 6; ++row) {
        const float y = 92.0f + static_cast<float>(row) * 14.0f;
        c.fill(P(Path::rect(34, y, 124, 2)), palette::stoneDark, Blend::Atop, 0.5f);
        for (int b = 0; b < 8; ++b) {
            // Odd rows move by 8, half the 16 unit brick length, so the joints are staggered from
            // row to row.
            const float x = 40.0f + static_cast<float>(b) * 16.0f + ((row % 2) ? 8.0f : 0.0f);
            // The joint starts 12 above its course line, exactly where the 2 unit line of the
            // course above ends.
            c.fill(P(Path::rect(x, y - 12, 2, 12)), palette::stoneDark, Blend::Atop, 0.4f);
        }
    }
    // The gate: an arch of wood with iron bands, where the road ends.
    Path arch = Path::rect(72, 118, 48, 54);
    // The circle's radius is half the gate's width, so it continues the sides smoothly into a
    // round top at y = 94. The gate's gradient starts at that height.
    arch.add(Path::circle({96, 118}, 24));
    // The frame is the arch itself, raised by 4 and widened by 18 percent about the gate's middle
    // at x = 96. That leaves a border of about 4 units at the top and sides once the wood is
    // painted over it.
    c.fill(P(arch.translated({0, -4}).scaled(1.18f, 1.0f, {96, 0})), palette::stoneDark);
    c.fill(P(arch), style::lit(palette::wood, K(94), K(172)));
    for (const float x : {84.0f, 96.0f, 108.0f}) {
        c.fill(P(Path::rect(x - 1, 96, 2, 76)), palette::woodDark, Blend::Atop, 0.8f);
    }
    for (const float y : {126.0f, 152.0f}) {
        c.fill(P(Path::rect(72, y, 48, 5)), palette::steelDark, Blend::Atop, 1.0f);
    }
    style::rivet(c, {K(104), K(140)}, K(3), palette::gold);
    // Two round towers with blue cone roofs and pennants.
    for (const float x : {34.0f, 158.0f}) {
        // The towers stand on the wall's two ends, x = 34 and 158, and must follow the wall so
        // that they cover its corners.
        style::cylinder(c, {K(x), K(62)}, K(26), K(9), K(108), palette::stone, palette::stoneLight);
        for (int row = 0; row < 7; ++row) {
            const Vec2 ring{x, 78.0f + static_cast<float>(row) * 14.0f};
            // A half circle squeezed by 9/26 about its own centre matches the 26 by 9 ellipse of
            // the tower. Angles from 0 to pi are the lower half because y points down, so the
            // course bends round the front.
            c.fill(P(Path::arcBand(ring, 26, 23.5f, 0.05f, kPi - 0.05f).scaled(1.0f, 9.0f / 26.0f, ring)),
                   palette::stoneDark, Blend::Over, 0.55f);
        }
        c.fill(P(Path::roundedRect(x - 5, 92, 10, 18, 5)), palette::ink.withAlpha(0.85f));
        // The roof is 31 units wide to each side against the tower's 26, giving an overhang of 5.
        // The ellipse added next rounds its base.
        Path roof = Path::polygon({{x - 31, 66}, {x, 10}, {x + 31, 66}});
        roof.add(Path::ellipse({x, 66}, 31, 9));
        c.fill(P(roof), style::across(palette::uiBlue, K(x - 31), K(x + 31), 0.35f));
        // A band squeezed to the same 31 by 9 ellipse darkens the front rim of the roof.
        c.fill(P(Path::arcBand({x, 66}, 31, 26, 0.02f, kPi - 0.02f).scaled(1.0f, 9.0f / 31.0f, {x, 66})),
               palette::uiBlueDark);
        c.fill(P(Path::stroke({{x, 12}, {x, 1}}, 2.5f)), palette::woodDark);
        c.fill(P(Path::polygon({{x + 1, 0}, {x + 20, 5}, {x + 1, 10}})), palette::uiRed);
    }
    // Outline, drop and blur all grow with k, so a larger castle keeps the same look.
    style::finish(c, 3.0f * k, static_cast<int>(std::lround(3.0f * k)), 2.5f * k, 0.25f);
    return c;
}

namespace {

Canvas spawn() {
    Canvas c(128, 128);
    const Vec2 centre{64, 64};
    // Standing stones around the portal.
    Random rng(61);
    for (int i = 0; i < 8; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 8.0f + 0.2f;
        const Vec2 p = centre + Vec2::polar(52.0f, a);
        // The angle is also used as the rotation, so the longer axis of each stone points away
        // from the portal. The inner ends reach within radius 46 and are covered by the disc
        // painted next.
        c.fill(style::blob(p, 9.5f, 8, 0.15f, 700 + static_cast<unsigned>(i), a),
               style::lit(palette::stoneDark, p.y - 9, p.y + 9));
    }
    // Slightly larger than the disc that follows, so 2 pixels stay visible as a dark rim.
    c.fill(Path::circle(centre, 46), palette::portalDark.shade(-0.3f));
    c.fill(Path::circle(centre, 44), Paint::radial(centre, 44,
                                                   {{0.0f, palette::ink},
                                                    {0.35f, palette::portalDark},
                                                    {0.8f, palette::portal},
                                                    {1.0f, palette::portalLight}}));
    // Spiral arms.
    for (int arm = 0; arm < 5; ++arm) {
        std::vector<Vec2> pts;
        for (int k = 0; k <= 20; ++k) {
            const float t = static_cast<float>(k) / 20.0f;
            // Arms start 72 degrees apart, and each turns 2.6 radians, about 149 degrees, while
            // its radius grows from 8 to 42.
            const float a = static_cast<float>(arm) * 2.0f * kPi / 5.0f + t * 2.6f;
            pts.push_back(centre + Vec2::polar(8.0f + t * 34.0f, a));
        }
        c.fill(Path::taperedStroke(pts, 1.5f, 6.0f), palette::portalLight, Blend::Atop, 0.55f);
    }
    // Covers the inner arm ends, which start at radius 8, so they fade into a dark middle.
    c.fill(Path::circle(centre, 9), palette::ink, Blend::Over, 0.7f);
    style::finish(c, style::kOutline, 2, 2.0f, 0.25f);
    // A faint glow around the ring, outside the outline.
    Canvas glow(128, 128);
    // Painted on its own canvas after the outline is done. On the main canvas before finish, the
    // glow would count as part of the picture and be outlined too. Blend::Behind then puts it
    // beneath everything.
    glow.fill(Mask::of(Path::ring(centre, 50, 38), 128, 128).blurred(4.0f), palette::portalLight, Blend::Over,
              0.5f);
    c.draw(glow, 0, 0, Blend::Behind);
    return c;
}

Canvas tree() {
    Canvas c(128, 128);
    style::groundShadow(c, {68, 110}, 40, 12, 0.3f);
    // The tree gets a canvas of its own so that finish outlines only trunk and leaves. Sharing one
    // with the ground shadow would draw an ink line round the shadow as well.
    Canvas t(128, 128);
    t.fill(Path::polygon({{56, 112}, {72, 112}, {69, 80}, {59, 80}}), style::across(palette::wood, 56, 72));
    t.fill(Path::polygon({{54, 114}, {74, 114}, {70, 108}, {58, 108}}), palette::woodDark);
    const Vec2 clumps[] = {{44, 68}, {84, 68}, {64, 74}, {50, 44}, {78, 44}, {64, 28}};
    const float radii[] = {24, 24, 22, 24, 24, 22};
    // Later clumps cover earlier ones, so the order of the array decides the depth, with the top
    // clump last. Both arrays need an entry for each of the six steps.
    for (int i = 0; i < 6; ++i) {
        t.fill(Path::circle(clumps[i], radii[i]),
               Paint::radial(
                   clumps[i] + Vec2{-8, -10}, radii[i] * 1.6f,
                   {{0.0f, palette::grassLight}, {0.5f, palette::grassDark}, {1.0f, palette::grassDeep}}));
    }
    // Leaf highlights.
    for (int i = 0; i < 6; ++i) {
        // A separate loop, because a highlight painted along with its clump would be partly hidden
        // by the next one.
        t.fill(Path::ellipse(clumps[i] + Vec2{-6, -9}, 8, 5, -0.5f), palette::grassLight, Blend::Atop, 0.6f);
    }
    t.fill(Path::circle({84, 52}, 3.2f), palette::uiRed);
    t.fill(Path::circle({46, 60}, 3.2f), palette::uiRed);
    t.fill(Path::circle({66, 38}, 3.2f), palette::uiRed);
    // The drop shadow is switched off, since the ellipse already on the other canvas grounds the
    // tree. Rock and bush are built the same way.
    style::finish(t, style::kOutline, 0, 0.0f, 0.0f);
    c.draw(t);
    return c;
}

Canvas rock() {
    Canvas c(64, 64);
    style::groundShadow(c, {33, 50}, 26, 7, 0.3f);
    Canvas r(64, 64);
    const Path body = Path::roundedPolygon({{8, 50}, {12, 26}, {26, 12}, {44, 14}, {56, 30}, {58, 50}}, 7);
    r.fill(body, style::lit(palette::stone, 12, 52, 0.2f));
    // The top facet shares the corners (26, 12) and (44, 14) with the body, so a change to the
    // body's outline has to be made here as well.
    r.fill(Path::polygon({{26, 12}, {44, 14}, {40, 30}, {22, 28}}), palette::stoneLight, Blend::Atop, 0.8f);
    // This facet reaches past the body at (60, 52). Atop paints only where the rock already is, so
    // the overhang does not show.
    r.fill(Path::polygon({{40, 30}, {56, 30}, {60, 52}, {38, 52}}), palette::stoneDark, Blend::Atop, 0.7f);
    r.fill(Path::stroke({{22, 28}, {18, 40}}, 1.5f), palette::stoneDeep, Blend::Atop, 0.6f);
    r.fill(style::blob({18, 46}, 6, 3, 0.2f, 9), palette::grassDark, Blend::Atop, 0.8f);
    style::finish(r, style::kOutline, 0, 0.0f, 0.0f);
    c.draw(r);
    return c;
}

Canvas bush() {
    Canvas c(64, 64);
    style::groundShadow(c, {33, 50}, 26, 7, 0.3f);
    Canvas b(64, 64);
    // The fourth circle sits low in the middle and is painted last, closing the gap between the
    // two side circles.
    const Vec2 parts[] = {{20, 40}, {44, 40}, {32, 28}, {32, 42}};
    const float radii[] = {14, 14, 15, 14};
    for (int i = 0; i < 4; ++i) {
        b.fill(Path::circle(parts[i], radii[i]),
               Paint::radial(
                   parts[i] + Vec2{-5, -6}, radii[i] * 1.6f,
                   {{0.0f, palette::grassLight}, {0.55f, palette::grass}, {1.0f, palette::grassDark}}));
    }
    for (const Vec2 p : {Vec2{22, 34}, Vec2{40, 26}, Vec2{44, 44}, Vec2{30, 46}}) {
        // Each blossom is a cream disc with a smaller gold one on top, so the order of the two
        // fills matters.
        b.fill(Path::circle(p, 2.6f), palette::cream);
        b.fill(Path::circle(p, 1.2f), palette::gold);
    }
    style::finish(b, style::kOutline, 0, 0.0f, 0.0f);
    c.draw(b);
    return c;
}

Canvas pond() {
    Canvas c(192, 128);
    const Vec2 centre{96, 64};
    // The bank is nominally 10 pixels wider and 9 higher than the water on each side. Different
    // seeds give the two outlines different bumps, so the visible strip of shore varies in width.
    c.fill(style::blob(centre, 88, 56, 0.1f, 77), style::lit(palette::dirtLight, 8, 120, 0.12f));
    const Path water = style::blob(centre, 78, 47, 0.1f, 78);
    c.fill(water,
           Paint::radial(centre + Vec2{0, 8}, 80,
                         {{0.0f, palette::waterDeep}, {0.6f, palette::water}, {1.0f, palette::waterLight}}));
    // Ripples and a glint.
    c.fill(Path::arcBand({74, 50}, 24, 21, kPi * 1.1f, kPi * 1.6f), palette::waterLight, Blend::Atop, 0.8f);
    c.fill(Path::arcBand({120, 78}, 16, 13.5f, kPi * 1.15f, kPi * 1.7f), palette::waterLight, Blend::Atop,
           0.7f);
    // Lily pads with a notch, one with a flower.
    for (const auto& [p, r] : {std::pair{Vec2{130, 52}, 11.0f}, std::pair{Vec2{62, 82}, 9.0f}}) {
        Path pad = Path::circle(p, r);
        // The reversed sector cuts a wedge out of the pad between 0.2 and 0.75 radians, on its
        // lower right.
        pad.add(Path::sector(p, r + 1, 0.2f, 0.75f).reversed());
        c.fill(pad, Paint::vertical(p.y - r, p.y + r, palette::grassLight, palette::grassDark));
    }
    // Placed by hand over the first pad, centred at (130, 52), so moving that pad means moving the
    // flower too.
    c.fill(Path::star({130, 50}, 5.5f, 2.5f, 5), palette::uiRedLight);
    c.fill(Path::circle({130, 50}, 1.8f), palette::goldLight);
    // Stones on the shore.
    for (const Vec2 p : {Vec2{22, 60}, Vec2{30, 90}, Vec2{168, 44}, Vec2{160, 98}, Vec2{100, 14}}) {
        // The x position doubles as the seed. The five values differ, so each stone gets its own
        // outline.
        c.fill(pebble(p, 7, static_cast<unsigned>(p.x)), style::lit(palette::stone, p.y - 6, p.y + 6));
    }
    style::finish(c, style::kOutline, 0, 0.0f, 0.0f);
    return c;
}

Canvas flowers() {
    Canvas c(64, 64);
    Random rng(91);
    const Color petals[] = {palette::uiRedLight, palette::cream, palette::goldLight, palette::portalLight};
    for (int i = 0; i < 7; ++i) {
        // Leaves reach 6 + 4.5 = 10.5 pixels from the centre and the outline adds 1.5. The 12
        // pixel margin therefore just keeps every flower inside the 64 pixel picture.
        const Vec2 p{rng.range(12, 52), rng.range(12, 52)};
        // Each flower has its own canvas, so it is outlined separately and stays distinct where it
        // overlaps an earlier one.
        Canvas f(64, 64);
        for (int k = 0; k < 2; ++k) {
            const float a = rng.range(0, kPi);
            f.fill(Path::ellipse(p + Vec2::polar(6.0f, a), 4.5f, 2.2f, a), palette::grassDark);
        }
        // Seven flowers over four colours: the first three colours appear twice and the last one
        // once.
        const Color petal = petals[i % 4];
        for (int k = 0; k < 5; ++k) {
            const float a = 2.0f * kPi * static_cast<float>(k) / 5.0f;
            f.fill(Path::circle(p + Vec2::polar(3.2f, a), 2.8f), petal);
        }
        f.fill(Path::circle(p, 2.0f), palette::gold);
        f.outline(1.5f, palette::ink.withAlpha(0.8f));
        c.draw(f);
    }
    return c;
}

}  // namespace

void paint(AssetWriter& out) {
    out.picture("grass", grass());
    out.picture("road", road());
    out.picture("road_edge", roadEdge());
    // The castle is stored under the name "base" at scale 1, which is 192 by 192 pixels.
    out.picture("base", castle(1.0f));
    out.picture("spawn", spawn());
    out.picture("tree", tree());
    out.picture("rock", rock());
    out.picture("bush", bush());
    out.picture("pond", pond());
    out.picture("flowers", flowers());
}

}  // namespace terrain_art

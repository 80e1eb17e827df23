// The menu picture: sky, hills and a road winding up to the castle gate, with the top third left calm
// for the title; and the title: "Pathguard" in gold on a road-coloured ribbon.
#include "MenuArt.h"

#include "Font.h"
#include "Palette.h"
#include "Random.h"
#include "Style.h"
#include "TerrainArt.h"

#include <algorithm>
#include <cmath>

namespace menu_art {

namespace {

// Paints the menu background, the title logo and the launcher icon, which paint then hands to the
// asset writer. Each picture is built back to front, so the order of the fills is the depth order
// and moving one changes what hides what. Clouds, trees, ribbon, letters and tower are first
// painted on transparent canvases of their own, so that outlines and shadows apply to that part
// alone, and are then drawn onto the picture. Random variation starts from fixed seeds, so adding
// or reordering a draw from a generator can change what follows it.
constexpr int kW = 1080;
constexpr int kH = 1920;

// A hill line across the picture: a sum of slow waves around a height.
Path hills(float height, float amplitude, float phase, float freq) {
    std::vector<Vec2> pts;
    // 109 points, 10 pixels apart, reach from x = 0 to exactly 1080.
    for (int i = 0; i <= 108; ++i) {
        const float x = static_cast<float>(i) * 10.0f;
        const float t = x / static_cast<float>(kW);
        // The weights 0.6 and 0.4 add up to 1, so the line stays within `amplitude` of `height`:
        // 1010 with 50 runs between 960 and 1060. Subtracting makes positive waves rise, since y
        // grows downwards.
        const float y = height - amplitude * (0.6f * std::sin(t * freq * 2.0f * kPi + phase) +
                                              0.4f * std::sin(t * freq * 3.3f * kPi + phase * 1.7f));
        pts.push_back({x, y});
    }
    // The two bottom corners turn the line into a filled area, and nearer hills painted later
    // cover the surplus.
    pts.push_back({static_cast<float>(kW), static_cast<float>(kH)});
    pts.push_back({0.0f, static_cast<float>(kH)});
    return Path::polygon(pts);
}

// Sizes are laid out for a 260x130 canvas and multiplied by s; the seed varies only the puffs'
// positions and radii.
Canvas cloud(float s, unsigned seed) {
    Random rng(seed);
    const int w = static_cast<int>(260 * s);
    const int h = static_cast<int>(130 * s);
    Canvas c(w, h);
    Path body = Path::roundedRect(20 * s, 70 * s, 220 * s, 44 * s, 22 * s);
    for (int i = 0; i < 4; ++i) {
        // Before the jitter the puffs sit at x = 50, 102, 154 and 206, spread along the flat base.
        const float x = (50.0f + static_cast<float>(i) * 52.0f + rng.signedUnit() * 8.0f) * s;
        body.add(Path::circle({x, (70.0f - rng.range(0, 18)) * s}, rng.range(30, 44) * s));
    }
    c.fill(body, Paint::vertical(20 * s, 114 * s, palette::cream, palette::frostLight));
    c.fill(Path::roundedRect(20 * s, 96 * s, 220 * s, 18 * s, 9 * s), palette::frost, Blend::Atop, 0.5f);
    c.outline(3.0f * s, palette::frostDark.withAlpha(0.35f));
    return c;
}

// The ground shadow goes straight on the result and the tree on a second canvas, so the finishing
// outline follows the tree and not its shadow.
Canvas roundTree(float s, unsigned seed) {
    Random rng(seed);
    const int size = static_cast<int>(160 * s);
    Canvas c(size, size);
    const float m = static_cast<float>(size) * 0.5f;
    style::groundShadow(c, {m + 6 * s, 146 * s}, 46 * s, 10 * s, 0.3f);
    Canvas t(size, size);
    t.fill(Path::polygon(
               {{m - 10 * s, 148 * s}, {m + 10 * s, 148 * s}, {m + 6 * s, 100 * s}, {m - 6 * s, 100 * s}}),
           style::across(palette::wood, m - 10 * s, m + 10 * s));
    const int clumps = 5;
    for (int i = 0; i < clumps; ++i) {
        // Angles run from 1.1 to 1.9 pi, the upper arc when y points down, so the middle clump
        // sits highest and the outer ones droop.
        const float a = kPi * (1.1f + 0.8f * static_cast<float>(i) / (clumps - 1));
        const Vec2 p = Vec2{m, 72 * s} + Vec2{std::cos(a) * 30 * s, std::sin(a) * 26 * s + 20 * s};
        const float r = rng.range(30, 38) * s;
        t.fill(Path::circle(p, r),
               Paint::radial(
                   p + Vec2{-r * 0.35f, -r * 0.4f}, r * 1.6f,
                   {{0.0f, palette::grassLight}, {0.5f, palette::grassDark}, {1.0f, palette::grassDeep}}));
    }
    const Vec2 top{m, 50 * s};
    t.fill(
        Path::circle(top, 36 * s),
        Paint::radial(top + Vec2{-12 * s, -14 * s}, 58 * s,
                      {{0.0f, palette::grassLight}, {0.5f, palette::grassDark}, {1.0f, palette::grassDeep}}));
    style::finish(t, 3.0f * s, 0, 0.0f, 0.0f);
    c.draw(t);
    return c;
}

Canvas background() {
    Canvas c(kW, kH);
    c.fill(Path::rect(0, 0, kW, kH),
           Paint::linear({0, 0}, {0, 1150},
                         {{0.0f, palette::uiBlue.mix(palette::uiBlueLight, 0.55f)},
                          {0.6f, palette::uiBlueLight.mix(palette::waterLight, 0.5f)},
                          {1.0f, palette::frostLight.mix(palette::cream, 0.5f)}}));
    // A low sun behind the hills, and clouds kept to the edges so the title stays readable.
    c.fill(Mask::of(Path::circle({800, 930}, 170), kW, kH).blurred(40.0f), palette::fireLight, Blend::Over,
           0.7f);
    // The crisp disc goes over the blurred one, which is left showing as a glow around it.
    c.fill(Path::circle({800, 930}, 90), palette::fireLight.mix(palette::cream, 0.5f), Blend::Over, 0.9f);
    const struct {
        float x, y, s;
    } clouds[] = {{-60, 120, 1.3f}, {760, 330, 1.1f}, {40, 700, 0.9f}, {620, 760, 0.7f}, {880, 80, 0.8f}};
    // Each cloud takes the next seed, 70 to 74, so no two share one.
    unsigned seed = 70;
    for (const auto& k : clouds) {
        c.draw(cloud(k.s, seed++), static_cast<int>(k.x), static_cast<int>(k.y), Blend::Over, 0.95f);
    }
    // Hills from far to near: bluer and paler with distance.
    const Color far = palette::grassLight.mix(palette::waterLight, 0.55f);
    c.fill(hills(1010, 50, 0.6f, 1.3f), Paint::vertical(930, 1200, far, far.mix(palette::grassLight, 0.3f)));
    c.fill(hills(1100, 55, 2.2f, 1.0f),
           Paint::vertical(1030, 1300, palette::grassLight.mix(far, 0.3f), palette::grass));
    // The castle on the middle hill.
    const Canvas keep = terrain_art::castle(2.0f);
    c.fill(hills(1215, 30, 4.0f, 0.8f), Paint::vertical(1160, 1500, palette::grass, palette::grassDark));
    // Drawn after its hill so that it stands on it. The canvas is centred on x = 540 and its
    // bottom edge lands at 1225 + 24 = 1249, just below the road's end at 1240.
    c.draw(keep, kW / 2 - keep.width() / 2, 1225 - keep.height() + 24);
    // The road from the bottom of the picture to the gate: a curve that narrows with distance.
    const std::vector<Vec2> centre = Path::cubic({430, 1990}, {860, 1740}, {160, 1500}, {540, 1240}, 80);
    std::vector<Vec2> left;
    std::vector<Vec2> right;
    for (std::size_t i = 0; i < centre.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(centre.size() - 1);
        // The last point has no successor, so it reuses the direction of the segment before it.
        const Vec2 dir =
            (i + 1 < centre.size() ? centre[i + 1] - centre[i] : centre[i] - centre[i - 1]).normalized();
        // This is a half-width: the road is 400 pixels across at the bottom and 68 at the gate.
        const float w = 200.0f * (1.0f - t) + 34.0f * t;
        left.push_back(centre[i] + dir.perpendicular() * w);
        right.push_back(centre[i] - dir.perpendicular() * w);
    }
    // Going up the left side and back down the right gives one simple outline; joining both sides
    // in the same direction would make it cross itself.
    std::vector<Vec2> road(left.begin(), left.end());
    road.insert(road.end(), right.rbegin(), right.rend());
    const Path roadPath = Path::polygon(road);
    const Mask roadMask = Mask::of(roadPath, kW, kH);
    // With no inner part the rim lies wholly outside the road, as a 7-pixel dark verge.
    c.fill(roadMask.rim(7.0f, 0.0f), palette::dirtDeep, Blend::Over, 0.8f);
    c.fill(roadMask, Paint::vertical(1240, 1920, palette::dirtLight, palette::dirt));
    // Cobbles along the road, larger near the viewer.
    Random rng(5);
    // Every second point is used, leaving out the first two and last two so that cobbles keep away
    // from the road's ends.
    for (std::size_t i = 2; i + 2 < centre.size(); i += 2) {
        const float t = static_cast<float>(i) / static_cast<float>(centre.size() - 1);
        const float w = 200.0f * (1.0f - t) + 34.0f * t;
        const Vec2 dir = (centre[i + 1] - centre[i]).normalized();
        for (int k = 0; k < 2; ++k) {
            const Vec2 p = centre[i] + dir.perpendicular() * (rng.signedUnit() * w * 0.75f);
            // Before the random factor the radius shrinks from 14 at the bottom to 4 at the gate.
            const float r = (4.0f + 10.0f * (1.0f - t)) * rng.range(0.7f, 1.2f);
            // Shadow and stone share a seed and so a shape, the shadow lying 0.3 r lower. As i is
            // even and k is 0 or 1, no two cobbles get the same seed.
            c.fill(style::blob(p + Vec2{0, r * 0.3f}, r, r * 0.6f, 0.2f, static_cast<unsigned>(i * 3 + k)),
                   palette::dirtDeep, Blend::Over, 0.5f);
            c.fill(style::blob(p, r, r * 0.6f, 0.2f, static_cast<unsigned>(i * 3 + k)), palette::stone,
                   Blend::Over, 0.9f);
        }
    }
    // Trees along the hills, bigger towards the bottom.
    const struct {
        float x, y, s;
    } trees[] = {{130, 1130, 0.9f}, {230, 1160, 0.75f}, {880, 1140, 0.9f}, {960, 1180, 0.8f},
                 {60, 1360, 1.4f},  {930, 1420, 1.5f},  {-40, 1640, 2.0f}, {860, 1700, 2.2f}};
    seed = 90;
    for (const auto& t : trees) {
        const Canvas tree = roundTree(t.s, seed++);
        // The canvas is 160 * s wide, so the two x terms cancel and t.x is in effect the left
        // edge, while t.y falls near the trunk's foot at 0.9 of the height. The tree at (-40,
        // 1640) with scale 2 starts at x = -40 and about y = 1352.
        c.draw(tree, static_cast<int>(t.x - static_cast<float>(tree.width()) * 0.5f + 80 * t.s),
               static_cast<int>(t.y - static_cast<float>(tree.height()) * 0.9f));
    }
    // Flowers scattered on the near grass.
    for (int i = 0; i < 60; ++i) {
        const Vec2 p{rng.range(0, kW), rng.range(1300, 1900)};
        // Skips flowers on the road. Petals reach 9.5 * s from the centre, at most about 15
        // pixels, so probing 20 to each side keeps them off its edges.
        if (roadMask.at(static_cast<int>(p.x), static_cast<int>(p.y)) > 0.0f ||
            roadMask.at(static_cast<int>(p.x) + 20, static_cast<int>(p.y)) > 0.0f ||
            roadMask.at(static_cast<int>(p.x) - 20, static_cast<int>(p.y)) > 0.0f) {
            continue;
        }
        // Grows from 0.6 at y = 1300 to 1.6 at y = 1900, matching the perspective of the road and
        // trees.
        const float s = 0.6f + (p.y - 1300.0f) / 600.0f;
        const Color petals[] = {palette::cream, palette::uiRedLight, palette::goldLight,
                                palette::portalLight};
        for (int k = 0; k < 5; ++k) {
            const float a = 2.0f * kPi * static_cast<float>(k) / 5.0f;
            c.fill(Path::circle(p + Vec2::polar(5.0f * s, a), 4.5f * s), petals[i % 4]);
        }
        c.fill(Path::circle(p, 3.0f * s), palette::gold);
    }
    // A soft darkening at the bottom frames the buttons that sit there.
    c.fill(Path::rect(0, 1500, kW, 420),
           Paint::vertical(1500, 1920, palette::ink.withAlpha(0.0f), palette::ink.withAlpha(0.25f)));
    return c;
}

// Draws the word flat, bends it, then stacks ribbon, letters and sparkles. If the font can't be
// loaded the word stays empty, and the ribbon and sparkles are still painted.
Canvas title() {
    const int w = 900;
    const int h = 300;
    Canvas c(w, h);
    Mask flat(w, h);
    {
        // Size the word so its ink spans about 820 pixels.
        const Font probe("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 100);
        // Ink width grows in proportion to font size, so one measurement at 100 is enough: a probe
        // width of 625 gives 100 * 800 / 625 = 128. The fallback of 140 also avoids dividing by
        // zero.
        const int probeWidth = probe.valid() ? probe.inkWidth("Pathguard") : 0;
        const int size = probeWidth > 0 ? 100 * 800 / probeWidth : 140;
        const Font font("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", size);
        if (font.valid()) {
            font.draw(flat, "Pathguard", {450, 140});
        }
    }
    // Bend the word into an arch: each column rises by a parabola, middle highest.
    const auto lift = [&](float x) {
        // u runs from -1 to 1 across the picture, so the lift is 26 at x = 450, 19.5 at x = 225
        // and 0 at both ends.
        const float u = (x - 450.0f) / 450.0f;
        return 26.0f * (1.0f - u * u);
    };
    Mask word(w, h);
    for (int x = 0; x < w; ++x) {
        const float dy = lift(static_cast<float>(x) + 0.5f);
        for (int y = 0; y < h; ++y) {
            // Reading from further down moves the column up. The lift is rarely whole, so two rows
            // are blended: with a lift of 19.5, row 100 takes half each of rows 119 and 120. Rows
            // past the bottom read as 0 through at().
            const float sy = static_cast<float>(y) + dy;
            const int y0 = static_cast<int>(std::floor(sy));
            const float f = sy - static_cast<float>(y0);
            word(x, y) = flat.at(x, y0) * (1.0f - f) + flat.at(x, y0 + 1) * f;
        }
    }
    // The ribbon under the word is a little road, the game's namesake.
    std::vector<Vec2> band;
    for (int i = 0; i <= 60; ++i) {
        const float x = 40.0f + static_cast<float>(i) * 820.0f / 60.0f;
        // The same lift bends the ribbon parallel to the word, and the sine adds one gentle S of 6
        // pixels either way.
        band.push_back({x, 236.0f - lift(x) + std::sin(static_cast<float>(i) / 60.0f * kPi * 2.0f) * 6.0f});
    }
    Canvas ribbon(w, h);
    ribbon.fill(Path::taperedStroke(band, 26, 26),
                Paint::vertical(210, 262, palette::dirtLight, palette::dirtDark));
    Random rng(3);
    for (std::size_t i = 2; i + 2 < band.size(); i += 3) {
        ribbon.fill(style::blob(band[i] + Vec2{rng.signedUnit() * 4, rng.signedUnit() * 4}, 5, 3.5f, 0.2f,
                                static_cast<unsigned>(i)),
                    palette::stone, Blend::Atop, 0.9f);
    }
    ribbon.outline(6.0f, palette::ink);
    c.draw(ribbon);

    // The letters: heavy ink outline, a blue inner border, gold faces with a lit top edge.
    Canvas letters(w, h);
    // The grown word goes down first and the gold covers its middle, leaving a 9-pixel blue
    // border.
    letters.fill(word.dilated(9.0f), Paint::vertical(60, 240, palette::uiBlue, palette::uiBlueDark));
    letters.fill(
        word, Paint::linear({0, 70}, {0, 210},
                            {{0.0f, palette::goldLight}, {0.5f, palette::gold}, {1.0f, palette::goldDark}}));
    // Removing a copy moved 5 pixels down leaves only a thin strip along the upper edges; the copy
    // moved up does the same for the lower edges.
    Mask top = word;
    top.cut(word.shifted(0, 5));
    letters.fill(top, palette::cream, Blend::Atop, 0.7f);
    Mask lower = word;
    lower.cut(word.shifted(0, -5));
    letters.fill(lower, palette::fireOrange.shade(-0.2f), Blend::Atop, 0.6f);
    // Outlining comes before the shadow, so the ink follows the letters and not the shadow's soft
    // edge.
    letters.outline(7.0f, palette::ink);
    letters.shadow(0, 10, 5.0f, palette::ink.withAlpha(0.45f));
    c.draw(letters);
    // Sparkles on the lettering.
    for (const Vec2 p : {Vec2{108, 78}, Vec2{640, 56}, Vec2{820, 110}}) {
        c.fill(Path::star(p, 16, 3.5f, 4), palette::cream);
    }
    return c;
}

// The launcher icon (home screens, the desktop menu): a road winding over grass past a fire turret,
// inside a rounded square that still reads at 48 pixels.
Canvas appIcon() {
    const int n = 512;
    Canvas c(n, n);
    c.fill(Path::roundedRect(0, 0, n, n, 96), Paint::vertical(0, n, palette::grassLight, palette::grassDark));
    std::vector<Vec2> road;
    for (int i = 0; i <= 40; ++i) {
        const float t = static_cast<float>(i) / 40.0f;
        // The road runs from y = -20 to 532, past both edges of the 512-pixel icon, so its ends
        // stay out of view. It swings right to x = 230 a third of the way down and leaves at x =
        // -70.
        road.push_back({80.0f + 150.0f * std::sin(t * kPi * 1.5f), -20.0f + t * 552.0f});
    }
    Canvas band(n, n);
    band.fill(Path::taperedStroke(road, 110, 110),
              Paint::vertical(0, n, palette::dirtLight, palette::dirtDark));
    band.outline(8.0f, palette::dirtDeep);
    // Atop keeps the road inside the rounded square, whose corners must stay transparent.
    c.draw(band, 0, 0, Blend::Atop);
    Canvas tower(n, n);
    const Vec2 centre{350, 300};
    tower.fill(Path::circle(centre, 110), Paint::vertical(190, 410, palette::stoneLight, palette::stoneDark));
    tower.fill(Path::circle(centre, 70), Paint::vertical(230, 370, palette::fireOrange, palette::fireRed));
    tower.fill(Path::roundedRect(centre.x - 26, centre.y - 190, 52, 150, 18),
               Paint::vertical(centre.y - 190, centre.y - 40, palette::steelLight, palette::steelDark));
    tower.fill(Path::circle(centre, 30), palette::fireYellow);
    // Outlining after all parts are joined draws one line around the whole turret instead of one
    // around each piece.
    tower.outline(10.0f, palette::ink);
    tower.shadow(0, 14, 8.0f, palette::ink.withAlpha(0.4f));
    c.draw(tower);
    c.fill(Path::star({350, 70}, 44, 18, 5), palette::fireLight, Blend::Over, 0.95f);
    return c;
}

}  // namespace

// The painters share no state, so changing one leaves the other two pictures as they were.
void paint(AssetWriter& out) {
    out.picture("menu_background", background());
    out.picture("title", title());
    out.picture("app_icon", appIcon());
}

}  // namespace menu_art

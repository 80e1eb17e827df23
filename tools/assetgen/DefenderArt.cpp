// Defenders. Each has its own base shape and main colour so the five read apart at a glance:
// fire = red turret on a square plinth, electric = yellow tesla coil on a round disc, toxic = green
// tanks around a vent, decelerator = frost-blue mortar on an octagon, techno = teal pad with a radar dish.
#include "DefenderArt.h"

#include "Font.h"
#include "Palette.h"
#include "Style.h"
#include "Symbols.h"

#include <cmath>

namespace defender_art {

namespace {

// Paints the defenders and their menu icons and hands each finished canvas to an AssetWriter under
// a fixed name. Every painter works from back to front, so the order of its calls decides what
// hides what. Parts that need their own outline or opacity go on a second canvas, which is then
// drawn onto the first. style::finish runs once the solid parts are in place, and the electric
// arcs and the toxic gas are added after it. The painters share no changing state, so one can be
// edited without affecting the others.
const Vec2 kCentre{64.0f, 64.0f};

Canvas fireBase() {
    Canvas c(128, 128);
    style::bevel(c, Path::roundedRect(10, 12, 108, 106, 22), palette::stone, 12, 118, 4);
    // Paving joints on the plinth.
    for (const float x : {37.0f, 91.0f}) {
        // Atop limits the joints to pixels the plinth has already covered.
        c.fill(Path::rect(x, 16, 2, 98), palette::stoneDark, Blend::Atop, 0.45f);
    }
    for (const Vec2 p : {Vec2{24, 26}, Vec2{104, 26}, Vec2{24, 104}, Vec2{104, 104}}) {
        style::rivet(c, p, 4.5f, palette::steel);
    }
    // The turret ring the barrel turns on.
    c.fill(Path::circle(kCentre + Vec2{0, 3}, 46), palette::fireDeep);
    // The red disc is one pixel smaller than the dark one and sits three higher, so the dark one
    // shows as a thicker edge at the bottom: it ends at y 113, the red at y 109.
    style::bevel(c, Path::circle(kCentre, 45), palette::fireRed, 19, 109, 3);
    c.fill(Path::circle(kCentre, 33),
           Paint::radial(kCentre + Vec2{0, 6}, 34,
                         {{0.0f, palette::steelDeep.shade(-0.3f)}, {1.0f, palette::steelDeep}}));
    for (int i = 0; i < 10; ++i) {
        // Ten rivets stand 36 degrees apart. Their radius of 39 puts them midway between the dark
        // centre, which ends at 33, and the ring's edge at 45.
        const float a = 2.0f * kPi * static_cast<float>(i) / 10.0f;
        style::rivet(c, kCentre + Vec2::polar(39.0f, a), 2.6f, palette::fireYellow);
    }
    style::shine(c, kCentre + Vec2{-18, -28}, 16, 6, 0.35f, -0.5f);
    style::finish(c);
    return c;
}

// Everything is placed around the pivot, which is the exact centre of the 64x128 picture. Moving
// parts away from it, or resizing the canvas, would shift the point the barrel appears to turn on.
Canvas fireBarrel() {
    Canvas c(64, 128);
    const Vec2 pivot{32.0f, 64.0f};
    // Fuel tank behind the pivot (the barrel points down the picture).
    c.fill(Path::roundedRect(18, 16, 28, 34, 9), style::across(palette::fireOrange, 18, 46));
    for (const float y : {24.0f, 38.0f}) {
        c.fill(Path::rect(18, y, 28, 4), palette::fireDeep, Blend::Atop, 0.8f);
    }
    style::shine(c, {25, 24}, 3, 6, 0.5f);
    // Barrel.
    c.fill(Path::roundedRect(24.5f, 60, 15, 50, 4), style::across(palette::steel, 24.5f, 39.5f, 0.35f));
    // The collars are 18 wide against the barrel's 15, so they stand out by 1.5 on each side. They
    // use the default Over, since Atop would cut off those overhangs.
    for (const float y : {78.0f, 92.0f}) {
        c.fill(Path::roundedRect(23, y, 18, 5, 2), style::across(palette::steelDark, 23, 41, 0.35f));
    }
    // Flared nozzle with a glowing mouth.
    c.fill(Path::roundedPolygon({{22, 104}, {42, 104}, {46, 121}, {18, 121}}, 3),
           style::across(palette::steelDeep, 18, 46, 0.35f));
    // The mouth is centred one pixel above the nozzle's lower edge at y 121, so its lower half
    // bulges past that edge.
    c.fill(Path::ellipse({32, 120}, 11, 3.5f), palette::fireOrange);
    c.fill(Path::ellipse({32, 120}, 6, 2), palette::fireLight);
    // Turret head over the pivot.
    style::ball(c, pivot, 21, palette::fireRed, 0.6f);
    c.fill(Path::circle(pivot + Vec2{0, 2}, 10), palette::fireDeep, Blend::Atop, 0.5f);
    c.fill(symbols::flame(pivot + Vec2{0, 1}, 9), palette::fireYellow);
    c.fill(symbols::flame(pivot + Vec2{0, 4}, 4.5f), palette::fireLight);
    style::finish(c, style::kOutline, 4, 2.5f, 0.3f);
    return c;
}

// The tower is stacked from the ground up: base disc, coil column, crown, then ball. Each part
// covers the top of the one before it.
Canvas electricTower() {
    Canvas c(128, 128);
    // Round base disc with a thick edge.
    style::cylinder(c, {64, 90}, 48, 22, 12, palette::steelDark, palette::steel);
    // Scaling the ring by 22/48 about its own centre gives it the same flattening as the disc it
    // lies on. Its outer radius of 40 becomes about 18.3 vertically.
    c.fill(Path::ring({64, 90}, 40, 33).scaled(1.0f, 22.0f / 48.0f, {64, 90}), palette::electricDark);
    c.fill(Path::ellipse({64, 90}, 30, 13), palette::steelDark);
    // Copper coil column.
    style::cylinder(c, {64, 44}, 14, 6, 46, palette::copper, palette::copper);
    for (int i = 0; i < 7; ++i) {
        // The seven windings run from y 52 to y 86.8, each with a thin highlight 1.5 above it.
        const float y = 52.0f + static_cast<float>(i) * 5.8f;
        c.fill(Path::arcBand({64, y}, 14.5f, 12.8f, 0.05f, kPi - 0.05f), palette::copper.shade(-0.45f));
        c.fill(Path::arcBand({64, y - 1.5f}, 14.5f, 13.6f, 0.3f, kPi * 0.55f), palette::electricLight,
               Blend::Over, 0.6f);
    }
    // Toroid crown and the charged ball.
    Path torus = Path::ellipse({64, 42}, 32, 13);
    // The inner ellipse is reversed so that it winds against the outer one and leaves a hole
    // instead of more filled area.
    torus.add(Path::ellipse({64, 40}, 16, 5).reversed());
    c.fill(torus, Paint::vertical(29, 55, palette::electricLight, palette::electricDark));
    c.fill(Path::arcBand({64, 42}, 31.5f, 26, 0.1f, kPi - 0.1f), palette::copper.shade(-0.2f), Blend::Atop,
           0.6f);
    style::ball(c, {64, 28}, 15, palette::electric, 0.8f);
    style::finish(c);
    // Arcs crackling off the ball, drawn as light so they glow over the outline.
    Canvas arcs(128, 128);
    arcs.fill(style::bolt({52, 22}, {28, 8}, 4, 4.0f, 3.2f, 11), palette::electricLight);
    arcs.fill(style::bolt({77, 24}, {104, 14}, 4, 4.0f, 3.2f, 12), palette::electricLight);
    arcs.fill(style::bolt({66, 14}, {72, 2}, 3, 2.5f, 2.6f, 13), palette::electricLight);
    arcs.outline(1.6f, palette::electricDark);
    c.draw(arcs);
    return c;
}

// Parts further back are painted first: the deck, the pipes, the two tanks, then the chimney in
// front of them.
Canvas toxicTower() {
    Canvas c(128, 128);
    // Steel deck: a top face and a front face with hazard stripes.
    c.fill(Path::roundedRect(10, 64, 108, 50, 10), palette::steelDeep);
    style::bevel(c, Path::roundedRect(10, 60, 108, 42, 10), palette::steel, 60, 102, 3);
    Mask stripes(128, 128);
    // The stripes are 6 wide and repeat every 12, so colour and gap are equal. Starting at -2 and
    // ending at 11 runs them from x -14 to past x 142, which covers the slanted ends on both sides
    // of the deck.
    for (int i = -2; i < 12; ++i) {
        const float x = 10.0f + static_cast<float>(i) * 12.0f;
        stripes.unite(Path::polygon({{x, 114}, {x + 6, 114}, {x + 14, 100}, {x + 8, 100}}));
    }
    // Clipping to the front face trims the surplus stripes at both ends and rounds the corners.
    stripes.intersect(Mask::of(Path::roundedRect(10, 100, 108, 14, 6), 128, 128));
    c.fill(stripes, palette::toxic, Blend::Atop, 0.9f);
    // Pipes from the tanks to the vent.
    c.fill(Path::stroke({{34, 70}, {64, 62}, {94, 70}}, 7), style::lit(palette::steelDark, 58, 74));
    // Glass tanks of bubbling green.
    for (const float x : {30.0f, 98.0f}) {
        style::cylinder(c, {x, 36}, 17, 7, 44, palette::toxicDark, palette::toxic);
        c.fill(Path::rect(x - 17, 36, 34, 10), palette::toxicLight, Blend::Atop, 0.35f);
        c.fill(Path::ellipse({x, 35}, 17, 7), style::lit(palette::steel, 28, 42));
        c.fill(Path::ellipse({x, 34}, 8, 3), palette::steelDark);
        for (int i = 0; i < 3; ++i) {
            const float bx = x - 6.0f + static_cast<float>(i) * 6.0f;
            // The remainder scatters the bubbles without a random generator: the three heights are
            // 58, 65 and 60, with radii 2.2, 3.2 and 2.2.
            const float by = 58.0f + static_cast<float>((i * 7) % 12);
            c.fill(Path::circle({bx, by}, 2.2f + static_cast<float>(i % 2)), palette::toxicLight, Blend::Over,
                   0.85f);
        }
        style::shine(c, {x - 9, 58}, 3, 13, 0.55f);
        c.fill(Path::rect(x - 17, 64, 34, 3), palette::steelDark, Blend::Atop, 0.9f);
    }
    // Central vent chimney.
    style::cylinder(c, {64, 26}, 13, 5, 58, palette::steel, palette::steelLight);
    c.fill(Path::ellipse({64, 26}, 9.5f, 3.5f), palette::toxicDeep);
    c.fill(Path::ellipse({64, 27}, 6, 2), palette::toxic);
    for (const float y : {42.0f, 60.0f}) {
        c.fill(Path::arcBand({64, y}, 13.5f, 11, 0.0f, kPi), palette::steelDeep);
    }
    style::finish(c);
    // A puff of gas over the vent.
    Canvas puff(128, 128);
    for (const Vec2 p : {Vec2{58, 14}, Vec2{68, 10}, Vec2{64, 4}, Vec2{74, 16}}) {
        puff.fill(Path::circle(p, 7), palette::toxicLight);
    }
    puff.fill(Path::circle({70, 9}, 3), palette::cream, Blend::Atop, 0.6f);
    puff.outline(1.8f, palette::toxicDeep);
    c.draw(puff, 0, 0, Blend::Over, 0.85f);
    return c;
}

Canvas deceleratorTower() {
    Canvas c(128, 128);
    // Octagonal frost-plated base.
    const Path base = Path::regular({64, 80}, 54, 8, kPi / 8.0f).scaled(1.0f, 0.72f, {64, 80});
    c.fill(base.translated({0, 8}), palette::frostDeep.shade(-0.3f));
    style::bevel(c, base, palette::frostDeep, 42, 118, 3);
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees put a rivet near the middle of each side. The radii 44 and 31 squash
        // the circle by about 0.7, close to the plate's own 0.72.
        const float a = 2.0f * kPi * static_cast<float>(i) / 8.0f;
        style::rivet(c, Vec2{64, 80} + Vec2{std::cos(a) * 44.0f, std::sin(a) * 31.0f}, 2.6f,
                     palette::frostLight);
    }
    // Side trunnions.
    for (const float x : {30.0f, 98.0f}) {
        style::ball(c, {x, 70}, 10, palette::steel, 0.4f);
        c.fill(Path::circle({x, 70}, 4), palette::steelDeep);
    }
    // The mortar tube, short and fat, mouth up.
    Path tube = Path::polygon({{36, 46}, {92, 46}, {88, 86}, {40, 86}});
    // The ellipse is as wide as the tube's lower edge, from x 40 to 88, and rounds it off without
    // a step.
    tube.add(Path::ellipse({64, 86}, 24, 10));
    c.fill(tube, style::across(palette::frostDark, 36, 92, 0.35f));
    for (const float y : {62.0f, 76.0f}) {
        c.fill(Path::rect(36, y, 56, 5), palette::frostDeep, Blend::Atop, 0.85f);
    }
    // The rim's half-width of 29 is one more than the tube's 28, which makes a small lip.
    c.fill(Path::ellipse({64, 46}, 29, 13), Paint::vertical(33, 59, palette::frostLight, palette::frost));
    // The opening sits one pixel below the rim's centre and its gradient three lower still, so the
    // light falls towards the near side.
    c.fill(Path::ellipse({64, 47}, 20, 8.5f), Paint::radial({64, 50}, 20,
                                                            {{0.0f, palette::frostLight},
                                                             {0.35f, palette::frostDark},
                                                             {1.0f, palette::frostDeep.shade(-0.5f)}}));
    style::shine(c, {44, 58}, 3.5f, 10, 0.45f);
    // Ice crystals frozen onto the plate.
    for (const Vec2 p : {Vec2{20, 92}, Vec2{108, 94}, Vec2{64, 110}}) {
        // Each crystal is a tall and a short triangle placed relative to p, so moving a point
        // moves the pair together.
        c.fill(Path::polygon({p + Vec2{-5, 2}, p + Vec2{-1, -9}, p + Vec2{3, 2}}), palette::frostLight);
        c.fill(Path::polygon({p + Vec2{1, 3}, p + Vec2{6, -5}, p + Vec2{8, 3}}), palette::frost);
    }
    style::finish(c);
    return c;
}

Canvas technoTower() {
    Canvas c(128, 128);
    // Hexagonal landing pad.
    const Path pad = Path::regular({64, 74}, 56, 6, kPi / 6.0f).scaled(1.0f, 0.74f, {64, 74});
    c.fill(pad.translated({0, 9}), palette::steelDeep);
    style::bevel(c, pad, palette::steel, 33, 115, 3);
    // The ring takes the pad's 0.74 scale about the same centre so that both lie in one plane. A
    // change to one must be made to the other.
    c.fill(Path::ring({64, 74}, 30, 24).scaled(1.0f, 0.74f, {64, 74}), palette::techno);
    // Landing mark.
    Path mark = Path::rect(52, 65, 5, 18);
    mark.add(Path::rect(71, 65, 5, 18));
    mark.add(Path::rect(52, 72, 24, 4));
    c.fill(mark, palette::technoDark);
    for (int i = 0; i < 6; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 6.0f;
        // Radii 45 and 33 keep the lamps on the pad's flattened circle.
        const Vec2 p = Vec2{64, 74} + Vec2{std::cos(a) * 45.0f, std::sin(a) * 33.0f};
        c.fill(Path::circle(p, 3.6f), palette::technoDeep);
        // The bright disc is smaller and shifted up and left, leaving more of the dark lamp
        // showing at the lower right.
        c.fill(Path::circle(p + Vec2{-0.6f, -0.6f}, 2.4f), palette::technoLight);
    }
    // Control box with a screen.
    c.fill(Path::roundedRect(8, 38, 26, 30, 5), style::lit(palette::steelDark, 38, 68));
    c.fill(Path::roundedRect(12, 42, 18, 12, 3), palette::technoDeep);
    c.fill(Path::rect(14, 46, 8, 2), palette::technoLight);
    c.fill(Path::rect(14, 50, 12, 2), palette::techno);
    // Radar mast and dish.
    c.fill(Path::roundedRect(96, 24, 7, 40, 3), style::across(palette::steelDark, 96, 103));
    const Vec2 dish{96, 24};
    // One tilt is shared by the dish's back, face and inner ring; with different values they would
    // no longer line up. The back is offset by (2, 3) and shows as the dish's thickness.
    const float tilt = -0.55f;
    c.fill(Path::ellipse(dish + Vec2{2, 3}, 24, 12, tilt), palette::steelDeep);
    c.fill(Path::ellipse(dish, 24, 12, tilt),
           Paint::radial(dish + Vec2{-6, -4}, 28, {{0.0f, palette::steelLight}, {1.0f, palette::steel}}));
    c.fill(Path::ellipse(dish + Vec2{1, 1}, 15, 7, tilt), palette::techno);
    c.fill(Path::stroke({dish, dish + Vec2{-8, -14}}, 2.5f), palette::steelDeep);
    c.fill(Path::circle(dish + Vec2{-8, -14}, 3.5f), palette::technoLight);
    style::finish(c);
    return c;
}

// A build-menu icon: a slate badge ringed in the defender's colour, its emblem on top.
Canvas badge(const Color& rimColor) {
    // The inner disc's radius is 5 less than the outer one's, which leaves the coloured ring.
    // Finishing is left to the caller, because the emblem has to be added first.
    Canvas c(64, 64);
    c.fill(Path::circle({32, 32}, 28), Paint::vertical(4, 60, rimColor.shade(0.3f), rimColor.shade(-0.3f)));
    c.fill(Path::circle({32, 32}, 23), Paint::vertical(9, 55, palette::slateLight, palette::slateDark));
    return c;
}

// Outlines the shape on its own canvas before laying it on the badge. An outline made directly on
// the icon would follow the badge's edge and leave the emblem without one.
void emblem(Canvas& icon, const Path& shape, const Paint& paint) {
    Canvas e(64, 64);
    e.fill(shape, paint);
    e.outline(1.8f, palette::ink);
    icon.draw(e);
}

// Each block makes a badge, adds the emblem, finishes the icon and only then hands it over. The
// flask and the question mark build their layer by hand because emblem takes a single path and
// paint.
void icons(AssetWriter& out) {
    {
        Canvas c = badge(palette::fireRed);
        emblem(c, symbols::flame({32, 33}, 17),
               Paint::vertical(16, 48, palette::fireYellow, palette::fireRed));
        // The inner flame is painted after the emblem has been outlined, so it gets no ink line of
        // its own.
        c.fill(symbols::flame({32, 39}, 8), palette::fireLight);
        style::finish(c, 2.0f, 2, 1.5f, 0.3f);
        out.picture("icon_fire", c);
    }
    {
        Canvas c = badge(palette::electricDark);
        emblem(c, symbols::lightning({32, 32}, 19),
               Paint::vertical(13, 51, palette::electricLight, palette::electric));
        style::finish(c, 2.0f, 2, 1.5f, 0.3f);
        out.picture("icon_electric", c);
    }
    {
        Canvas c = badge(palette::toxicDark);
        Canvas e(64, 64);
        const Path f = symbols::flask({32, 34}, 17);
        e.fill(f, palette::frostLight.withAlpha(0.9f));
        Mask liquid = Mask::of(f, 64, 64);
        // Keeping only the part of the flask from y 32 down gives the liquid a level surface while
        // its sides still follow the glass.
        liquid.intersect(Mask::of(Path::rect(0, 32, 64, 32), 64, 64));
        e.fill(liquid, Paint::vertical(32, 52, palette::toxic, palette::toxicDark));
        e.fill(Path::circle({28, 43}, 3), palette::toxicLight);
        e.fill(Path::circle({36, 38}, 2), palette::toxicLight);
        // Atop keeps the glint on the flask.
        e.fill(Path::ellipse({24, 38}, 2, 4), palette::cream, Blend::Atop, 0.7f);
        e.outline(1.8f, palette::ink);
        c.draw(e);
        style::finish(c, 2.0f, 2, 1.5f, 0.3f);
        out.picture("icon_toxic", c);
    }
    {
        Canvas c = badge(palette::frostDark);
        emblem(c, symbols::snowflake({32, 32}, 18, 4.2f),
               Paint::vertical(12, 52, palette::frostLight, palette::frost));
        style::finish(c, 2.0f, 2, 1.5f, 0.3f);
        out.picture("icon_decelerator", c);
    }
    {
        Canvas c = badge(palette::technoDark);
        emblem(c, symbols::droneTop({32, 32}, 18),
               Paint::vertical(14, 50, palette::technoLight, palette::techno));
        c.fill(Path::circle({32, 32}, 3.5f), palette::technoDeep);
        style::finish(c, 2.0f, 2, 1.5f, 0.3f);
        out.picture("icon_techno", c);
    }
    {
        Canvas c = badge(palette::uiGrey);
        Font font("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 40);
        Mask q(64, 64);
        // If the font cannot be used, the mask stays empty and the icon is saved as a badge with
        // no question mark.
        if (font.valid()) {
            font.draw(q, "?", {32, 32});
        }
        Canvas e(64, 64);
        e.fill(q, Paint::vertical(14, 50, palette::goldLight, palette::gold));
        e.outline(2.0f, palette::ink);
        c.draw(e);
        style::finish(c, 2.0f, 2, 1.5f, 0.3f);
        out.picture("icon_unknown", c);
    }
}

}  // namespace

// The picture names become file names, so renaming one here changes the file that is produced.
void paint(AssetWriter& out) {
    out.picture("fire_base", fireBase());
    out.picture("fire_barrel", fireBarrel());
    out.picture("electric_tower", electricTower());
    out.picture("toxic_tower", toxicTower());
    out.picture("decelerator_tower", deceleratorTower());
    out.picture("techno_tower", technoTower());
    icons(out);
}

}  // namespace defender_art

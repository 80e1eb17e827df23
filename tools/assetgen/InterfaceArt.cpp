// Interface art. Markers and range indicators are white so the game can tint them (green where a
// defender may go, red where not); buttons carry their own colour and leave their face free for text.
#include "InterfaceArt.h"

#include "Font.h"
#include "Noise.h"
#include "Palette.h"
#include "Style.h"
#include "Symbols.h"

#include <cmath>
#include <string>

namespace interface_art {

namespace {

// Paints the interface pictures at fixed pixel sizes and writes each under its name through
// paint(), the one entry point. Most functions stack fills on a fresh Canvas, from the lowest
// layer up, and return it. The symbol icons take another path: a Path or Mask, sometimes made from
// text in this font, goes through iconFrom(), which gives them one shared colour and outline.
// button() and panel() serve several pictures through their arguments. Where style::finish is used
// it comes last, once the whole shape is on the canvas.
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

Canvas cellMarker() {
    Canvas c(128, 128);
    c.fill(Path::roundedRect(6, 6, 116, 116, 14), palette::cream, Blend::Over, 0.18f);
    Path frame = Path::roundedRect(4, 4, 120, 120, 16);
    // The reversed inner outline winds the other way and so cuts a hole, leaving a frame 6 px wide
    // (4 to 10). Without the reversal both outlines could fill as one solid square.
    frame.add(Path::roundedRect(10, 10, 108, 108, 11).reversed());
    c.fill(frame, palette::cream, Blend::Over, 0.75f);
    // Corner brackets stand out more than the frame, so the square reads even on busy ground.
    Mask corners(128, 128);
    for (const Vec2 k : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
        const Vec2 o{k.x * 128.0f, k.y * 128.0f};
        // Points from the corner into the canvas, so one L shape serves all four corners. For k =
        // (1, 0), o is (128, 0) and in is (-1, 1), which gives the points (121, 34), (121, 7) and
        // (94, 7).
        const Vec2 in{k.x > 0 ? -1.0f : 1.0f, k.y > 0 ? -1.0f : 1.0f};
        corners.unite(Path::stroke(
            {o + Vec2{in.x * 7, in.y * 34}, o + Vec2{in.x * 7, in.y * 7}, o + Vec2{in.x * 34, in.y * 7}}, 9));
    }
    c.fill(corners, palette::cream);
    c.fill(corners.rim(1.8f, 0.0f), palette::ink, Blend::Over, 0.5f);
    return c;
}

Canvas rangeCircle() {
    Canvas c(256, 256);
    const Vec2 m{128, 128};
    // The tint grows from 0.08 alpha in the middle to 0.28 at the edge, so the ground near the
    // centre stays easy to see.
    c.fill(Path::circle(m, 124),
           Paint::radial(m, 124,
                         {{0.0f, palette::cream.withAlpha(0.08f)}, {1.0f, palette::cream.withAlpha(0.28f)}}));
    c.fill(Path::ring(m, 127, 120), palette::cream, Blend::Over, 0.9f);
    c.fill(Path::ring(m, 120, 118), palette::ink, Blend::Over, 0.2f);
    return c;
}

Canvas rangeSquare() {
    Canvas c(256, 256);
    // The gradient radius of 170 lies between the half side of 124 and the corner distance of
    // about 175. The middle of a side therefore gets about 0.23 alpha, and the full 0.28 is
    // reached close to the corners.
    c.fill(Path::roundedRect(4, 4, 248, 248, 12),
           Paint::radial({128, 128}, 170,
                         {{0.0f, palette::cream.withAlpha(0.08f)}, {1.0f, palette::cream.withAlpha(0.28f)}}));
    // This rim is 7 px wide and the dark line inside it 2 px, the same widths as the rings of
    // rangeCircle(), so the two indicators match. Change them together.
    Path rim = Path::roundedRect(1, 1, 254, 254, 14);
    rim.add(Path::roundedRect(8, 8, 240, 240, 9).reversed());
    c.fill(rim, palette::cream, Blend::Over, 0.9f);
    Path inner = Path::roundedRect(8, 8, 240, 240, 9);
    inner.add(Path::roundedRect(10, 10, 236, 236, 8).reversed());
    c.fill(inner, palette::ink, Blend::Over, 0.2f);
    return c;
}

Canvas targetArrow() {
    Canvas c(64, 64);
    c.fill(symbols::arrowDown({32, 30}, 25), Paint::vertical(4, 56, palette::goldLight, palette::gold));
    style::shine(c, {26, 14}, 3, 9, 0.5f);
    style::finish(c, 2.5f, 3, 2.0f, 0.3f);
    return c;
}

Canvas forbiddenSign() {
    Canvas c(96, 96);
    const Vec2 m{48, 48};
    c.fill(Path::circle(m, 40), palette::cream, Blend::Over, 0.85f);
    Path sign = Path::ring(m, 42, 32);
    // The bar is built around the origin, turned there and then moved to m; moving it first would
    // swing it away from the centre. Its half length of 36 falls between the ring's radii of 32
    // and 42, so its ends are buried in the ring.
    sign.add(Path::rect(-5, -36, 10, 72).rotated(kPi * 0.25f).translated(m));
    c.fill(sign, Paint::vertical(6, 90, palette::uiRedLight, palette::uiRed));
    style::shine(c, {34, 16}, 12, 4, 0.4f, -0.5f);
    style::finish(c, 2.5f, 3, 2.0f, 0.3f);
    return c;
}

Canvas coin() {
    Canvas c(32, 32);
    // The dark disc sits 1.5 px lower than the face, and the sliver that stays visible below reads
    // as the coin's thickness.
    c.fill(Path::circle({16, 17}, 13), palette::goldDark);
    c.fill(Path::circle({16, 15.5f}, 13), Paint::vertical(3, 28, palette::goldLight, palette::gold));
    c.fill(Path::ring({16, 15.5f}, 10, 8.5f), palette::goldDark, Blend::Over, 0.7f);
    c.fill(Path::star({16, 15.5f}, 6, 2.6f, 5), palette::goldDark);
    style::shine(c, {11, 9}, 3, 2, 0.7f, -0.6f);
    style::finish(c, 1.6f, 1, 1.0f, 0.3f);
    return c;
}

Canvas heart() {
    Canvas c(32, 32);
    c.fill(symbols::heart({16, 16}, 13), Paint::vertical(4, 29, palette::uiRedLight, palette::uiRed));
    style::shine(c, {10, 10}, 3, 2, 0.7f, -0.6f);
    style::finish(c, 1.6f, 1, 1.0f, 0.3f);
    return c;
}

Canvas waveIcon() {
    Canvas c(32, 32);
    // A war banner on a pole: the enemies' waves.
    c.fill(Path::roundedRect(6, 3, 3.5f, 27, 1.5f), style::across(palette::wood, 6, 9.5f));
    c.fill(Path::polygon({{9, 4}, {28, 4}, {22, 11}, {28, 18}, {9, 18}}),
           Paint::vertical(4, 18, palette::uiRedLight, palette::uiRed));
    // The emblem sits at the height of the notch, y = 11, halfway down the banner (4 to 18).
    c.fill(Path::circle({16, 11}, 2.6f), palette::cream);
    c.fill(Path::circle({7.75f, 3}, 2.4f), palette::gold);
    style::finish(c, 1.6f, 1, 1.0f, 0.3f);
    return c;
}

// A wide button with a bevel: a darker lip under the face, a glossy band on the face's top.
Canvas button(int w, int h, const Color& light, const Color& mid, const Color& dark) {
    Canvas c(w, h);
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    const float r = H * 0.36f;
    // The lip and the face share their left and right edges. For h = 168 the lip ends at y = 162
    // and the face at 148, so 14 px of the dark colour show below. H - 26 has to stay positive,
    // which sets a lower limit for h.
    c.fill(Path::roundedRect(6, 14, W - 12, H - 20, r), dark);
    // The gradient ends at H - 20, exactly the bottom of the face (6 + H - 26), so the mid colour
    // is reached right at the lip.
    c.fill(Path::roundedRect(6, 6, W - 12, H - 26, r), Paint::vertical(6, H - 20, light, mid));
    c.fill(Path::roundedRect(22, 14, W - 44, (H - 26) * 0.36f, r * 0.6f), palette::cream, Blend::Atop, 0.3f);
    c.fill(Path::roundedRect(12, H - 34, W - 24, 8, 4), dark, Blend::Atop, 0.25f);
    style::finish(c, 5.0f, 6, 4.0f, 0.3f);
    return c;
}

Canvas roundButton() {
    Canvas c(168, 168);
    // The same lip as in button(): this disc is centred 10 px below the face, so a dark crescent
    // shows along the bottom.
    c.fill(Path::circle({84, 90}, 74), palette::uiBlueDark);
    c.fill(Path::circle({84, 80}, 74), Paint::vertical(6, 154, palette::uiBlueLight, palette::uiBlue));
    c.fill(Path::ellipse({84, 40}, 50, 26), palette::cream, Blend::Atop, 0.28f);
    style::finish(c, 5.0f, 6, 4.0f, 0.3f);
    return c;
}

// Interface icons: cream symbols with an ink outline, sized to sit on the round button.
Canvas iconFrom(const Mask& symbol) {
    Canvas c(120, 120);
    // Symbol masks are expected at 120 by 120, the canvas size, as all the callers here make them.
    c.fill(symbol, Paint::vertical(10, 110, palette::cream, palette::uiGreyLight));
    style::finish(c, 5.0f, 4, 3.0f, 0.3f);
    return c;
}

Canvas icon(const Path& symbol) {
    return iconFrom(Mask::of(symbol, 120, 120));
}

Canvas textIcon(const std::string& text) {
    Font font(kFontFile, 64);
    Mask m(120, 120);
    // If the font can't be opened the mask stays blank, and the icon is still made and written,
    // just without a symbol.
    if (font.valid()) {
        font.draw(m, text, {60, 62});
    }
    return iconFrom(m);
}

Mask speakerMask(bool on) {
    Mask m = Mask::of(symbols::speaker({46, 60}, 34), 120, 120);
    if (on) {
        // Both sound waves are arcs about (56, 60) that open towards +x, 8 px thick with a 12 px
        // gap between them (22 to 30 and 42 to 50). The outer one reaches x = 106, where the
        // crossed strokes of the muted form also end.
        m.unite(Path::arcBand({56, 60}, 30, 22, -0.75f, 0.75f));
        m.unite(Path::arcBand({56, 60}, 50, 42, -0.75f, 0.75f));
    } else {
        m.unite(Path::stroke({{74, 42}, {106, 78}}, 10));
        m.unite(Path::stroke({{106, 42}, {74, 78}}, 10));
    }
    return m;
}

Canvas lockIcon() {
    Canvas c(120, 120);
    Path shackle = Path::arcBand({60, 50}, 28, 18, kPi, 2.0f * kPi);
    // The legs continue the arc's two ends: radii 18 to 28 about x = 60 give 32 to 42 and 78 to
    // 88. They start 1 px above the arc's centre line to avoid a seam, and end at y = 63, under
    // the body that is filled next from y = 56.
    shackle.add(Path::rect(32, 49, 10, 14));
    shackle.add(Path::rect(78, 49, 10, 14));
    c.fill(shackle, style::across(palette::steel, 32, 88));
    c.fill(Path::roundedRect(22, 56, 76, 54, 12),
           Paint::vertical(56, 110, palette::goldLight, palette::goldDark));
    c.fill(Path::circle({60, 77}, 8), palette::ink.shade(0.1f));
    c.fill(Path::polygon({{56, 80}, {64, 80}, {66, 98}, {54, 98}}), palette::ink.shade(0.1f));
    style::shine(c, {38, 66}, 9, 4, 0.5f, -0.3f);
    style::finish(c, 5.0f, 4, 3.0f, 0.3f);
    return c;
}

// A parchment or slate sheet with a framed border; its middle is left quiet for text.
Canvas panel(bool dark) {
    const int w = 900;
    const int h = 1200;
    Canvas c(w, h);
    const Color light = dark ? palette::slateLight : palette::parchmentLight;
    const Color mid = dark ? palette::slate : palette::parchment;
    const Color edge = dark ? palette::slateDark : palette::parchmentDark;
    const Path sheet = Path::roundedRect(8, 8, 884, 1180, 64);
    // The sheet's own outline moved 8 px down and filled darker, which shows as a thick lower
    // edge. It ends at y = 1196 on a canvas 1200 high, so little room is left below.
    c.fill(sheet.translated({0, 8}), edge.shade(-0.3f));
    c.fill(sheet, Paint::radial({450, 520}, 760, {{0.0f, light}, {0.7f, mid}, {1.0f, edge}}));
    // Fibres or grain, faint.
    const Noise noise(dark ? 12u : 11u);
    Mask grain(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float n =
                noise.fractal(static_cast<float>(x) / 90.0f, static_cast<float>(y) / 90.0f, 64, 4);
            // Only noise above 0.5 leaves a mark, at half its excess: 0.7 gives 0.1, while 0.5 and
            // below give 0. This yields separate faint patches instead of an even tint.
            grain(x, y) = std::max(0.0f, n - 0.5f) * 0.5f;
        }
    }
    c.fill(grain, edge, Blend::Atop, 1.0f);
    Path border = Path::roundedRect(40, 40, 820, 1120, 40);
    border.add(Path::roundedRect(48, 48, 804, 1104, 34).reversed());
    c.fill(border, dark ? palette::slateLight.shade(0.15f) : palette::parchmentDark, Blend::Over, 0.9f);
    // The diamonds are centred 44 px from the edges, on the middle line of the border (40 to 48),
    // and are filled after it so that they cover its corners.
    for (const Vec2 p : {Vec2{44, 44}, Vec2{856, 44}, Vec2{44, 1156}, Vec2{856, 1156}}) {
        c.fill(Path::regular(p, 18, 4), dark ? palette::techno : palette::goldDark);
        c.fill(Path::regular(p, 10, 4), dark ? palette::technoLight : palette::goldLight);
    }
    style::finish(c, 6.0f, 10, 8.0f, 0.3f);
    return c;
}

Canvas levelButton() {
    Canvas c(180, 180);
    const Vec2 m{90, 86};
    c.fill(Path::circle(m + Vec2{0, 8}, 80), palette::goldDark.shade(-0.3f));
    c.fill(Path::circle(m, 80), Paint::vertical(6, 166, palette::goldLight, palette::goldDark));
    c.fill(Path::circle(m, 64), palette::goldDark.shade(-0.2f));
    // The blue face is 2 px smaller than the dark socket and sits 2 px lower. The two touch at the
    // bottom (y = 150) and leave 4 px of dark at the top (22 to 26), so the face looks sunk into
    // the ring.
    c.fill(Path::circle(m + Vec2{0, 2}, 62),
           Paint::vertical(24, 150, palette::uiBlueLight, palette::uiBlueDark));
    c.fill(Path::ellipse(m + Vec2{0, -32}, 44, 22), palette::cream, Blend::Atop, 0.25f);
    for (int i = 0; i < 12; ++i) {
        // Radius 72 is the middle of the gold ring between 64 and 80, and twelve rivets stand 30
        // degrees apart.
        style::rivet(c, m + Vec2::polar(72, 2.0f * kPi * static_cast<float>(i) / 12.0f), 3.2f,
                     palette::goldLight);
    }
    style::finish(c, 5.0f, 6, 4.0f, 0.3f);
    return c;
}

Canvas star() {
    Canvas c(120, 120);
    const Path s = Path::roundedPolygon(
        [] {
            std::vector<Vec2> pts;
            for (int i = 0; i < 10; ++i) {
                // Even points are tips and odd ones valleys, 36 degrees apart, starting straight
                // up. The centre lies at y = 64 because the top tip reaches 54 px up, to y = 10,
                // while the lower tips reach only about 44 px down.
                const float r = (i % 2 == 0) ? 54.0f : 24.0f;
                pts.push_back(Vec2{60, 64} +
                              Vec2::polar(r, -kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f));
            }
            return pts;
        }(),
        6.0f);
    c.fill(s, Paint::vertical(10, 112, palette::goldLight, palette::goldDark));
    // Facets: the half of each arm away from the light is darker.
    for (int i = 0; i < 5; ++i) {
        const float a = -kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / 5.0f;
        // Each triangle joins the centre, a tip and the next valley clockwise. Its radii of 56 and
        // 26 are 2 px more than the star's 54 and 24, so no light strip is left along the edge.
        c.fill(Path::polygon({{60, 64},
                              Vec2{60, 64} + Vec2::polar(56, a),
                              Vec2{60, 64} + Vec2::polar(26, a + kPi / 5.0f)}),
               palette::goldDark, Blend::Atop, 0.35f);
    }
    style::shine(c, {44, 46}, 10, 5, 0.5f, -0.6f);
    style::finish(c, 5.0f, 5, 3.0f, 0.3f);
    return c;
}

// The star not earned: the same outline as the gold star, hollowed, in the slate of the dark panels.
Canvas emptyStar() {
    Canvas c(120, 120);
    const auto points = [](float outer, float inner) {
        std::vector<Vec2> pts;
        for (int i = 0; i < 10; ++i) {
            const float r = (i % 2 == 0) ? outer : inner;
            pts.push_back(Vec2{60, 64} + Vec2::polar(r, -kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f));
        }
        return pts;
    };
    // Radii, centre and rounding have to stay equal to those in star(), or the earned and unearned
    // stars no longer line up when one replaces the other.
    c.fill(Path::roundedPolygon(points(54.0f, 24.0f), 6.0f),
           Paint::vertical(10, 112, palette::slate, palette::slateDark));
    c.fill(Path::roundedPolygon(points(38.0f, 17.0f), 4.0f), palette::slateDark, Blend::Atop, 0.6f);
    style::finish(c, 5.0f, 5, 3.0f, 0.3f);
    return c;
}

// A clock face for the time a level took: a ring with two hands at ten past ten.
Mask clockMask() {
    Mask m = Mask::of(Path::ring({60, 60}, 46, 34), 120, 120);
    m.unite(Path::stroke({{60, 60}, {60, 34}}, 9));
    // y grows downwards, so this hand runs right and slightly down, about 22 px long against 26
    // for the upright one. Both end inside the ring's inner radius of 34.
    m.unite(Path::stroke({{60, 60}, {80, 70}}, 9));
    return m;
}

}  // namespace

void paint(AssetWriter& out) {
    out.picture("cell_marker", cellMarker());
    out.picture("range_circle", rangeCircle());
    out.picture("range_square", rangeSquare());
    out.picture("target_arrow", targetArrow());
    out.picture("forbidden_sign", forbiddenSign());
    out.picture("coin", coin());
    out.picture("heart", heart());
    out.picture("wave", waveIcon());

    out.picture("button_green",
                button(720, 168, palette::uiGreenLight, palette::uiGreen, palette::uiGreenDark));
    out.picture("button_blue", button(720, 168, palette::uiBlueLight, palette::uiBlue, palette::uiBlueDark));
    out.picture("button_red", button(720, 168, palette::uiRedLight, palette::uiRed, palette::uiRedDark));
    out.picture("button_grey", button(720, 168, palette::uiGreyLight, palette::uiGrey, palette::uiGreyDark));
    out.picture("button_round", roundButton());

    // The bars span 30 to 52 and 68 to 90, mirrored about x = 60, the middle of the icon canvas.
    Path pause = Path::roundedRect(30, 24, 22, 72, 7);
    pause.add(Path::roundedRect(68, 24, 22, 72, 7));
    out.picture("icon_pause", icon(pause));
    out.picture("icon_play", icon(symbols::play({64, 60}, 42)));
    out.picture("icon_x1", textIcon("x1"));
    out.picture("icon_x2", textIcon("x2"));
    out.picture("icon_settings", icon(symbols::gear({60, 60}, 46, 8)));
    out.picture("icon_sound_on", iconFrom(speakerMask(true)));
    out.picture("icon_sound_off", iconFrom(speakerMask(false)));
    out.picture("icon_restart", icon(symbols::circularArrow({60, 62}, 44, 16)));
    out.picture("icon_home", icon(symbols::house({60, 60}, 46)));
    out.picture("icon_next_arrow", icon(symbols::arrowRight({60, 60}, 44)));
    // Mirroring about x = 60, the canvas middle, turns the arrow of icon_next_arrow around without
    // shifting it, so the two form an exact pair.
    out.picture("icon_back", icon(symbols::arrowRight({60, 60}, 44).mirroredX(60)));
    out.picture("icon_lock", lockIcon());
    out.picture("panel", panel(false));
    out.picture("panel_dark", panel(true));
    out.picture("level_button", levelButton());
    out.picture("star", star());
    out.picture("star_empty", emptyStar());
    out.picture("icon_clock", iconFrom(clockMask()));
}

}  // namespace interface_art

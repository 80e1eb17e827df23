// Enemies. All are built the same way (legs, body, head, details) at different sizes and colours, with
// silhouettes that differ: slim and long-legged, segmented with pincers, wide and plated, spiked and horned.
#include "EnemyArt.h"

#include "Palette.h"
#include "Style.h"

#include <cmath>
#include <string>

namespace enemy_art {

namespace {

// Draws the four enemies as layered vector shapes and hands each to the AssetWriter as walk-frame
// pictures. paint() passes every drawing function to frames(), which calls it with frame 0 and
// then frame 1. A drawing function lays its legs down first through legs(), covers their inner
// ends with body parts, adds markings and eyes, and calls style::finish last on the whole figure.
// The frame number is used by legs() alone, so the two pictures of an enemy differ just in the
// legs. Later fills lie over earlier ones, so the order of calls decides what is on top.
struct Legs {
    Vec2 hip;       // the middle pair's hip on the upper side (y < centre)
    float spacing;  // distance between pairs along x
    float reach;    // leg length
    float thickness;
    float swing;  // radians a leg moves between the two frames
    Color color;
};

// Six legs in a tripod gait: in one frame the front and back legs of one side move forward together with
// the middle leg of the other side.
void legs(Canvas& c, const Legs& l, float centreY, int frame) {
    for (int pair = -1; pair <= 1; ++pair) {
        for (const int side : {-1, 1}) {
            // True for the front and back legs of the upper side (y < centre) and the middle leg
            // of the lower side; the other three legs form the second group.
            const bool groupA = ((pair != 0) == (side < 0));
            // Frame 0 swings group A forward and the rest back, and any other frame does the
            // reverse. With the runner's swing of 0.35 the front pair, at 0.6 when resting, stands
            // at 0.95 on one side and 0.25 on the other.
            const float phase = (groupA == (frame == 0)) ? 1.0f : -1.0f;
            // Angles are measured from straight sideways and grow towards +x, so the front pair
            // leans forward by 0.6 radians, the back pair leans back as much, and the middle pair
            // points straight out.
            const float baseAngle = static_cast<float>(pair) * 0.6f;
            const float a = baseAngle + phase * l.swing;
            // Mirrors the one given hip about centreY: the runner's hip.y of 27 with centreY 32
            // gives 27 for side -1 and 37 for side 1. A hip.y greater than centreY would swap the
            // sides.
            const Vec2 hip{l.hip.x + static_cast<float>(pair) * l.spacing,
                           centreY + static_cast<float>(side) * (centreY - l.hip.y)};
            // Upper leg goes out sideways, the lower leg bends towards the front or back.
            const Vec2 knee =
                hip + Vec2{std::sin(a) * l.reach * 0.5f, static_cast<float>(side) * l.reach * 0.55f};
            // The swing moves the joints along x alone. Sideways the foot ends 0.55 + 0.25 = 0.8
            // of reach from the hip, 11.2 px for the runner, so a body wider than hip plus that
            // distance would hide the feet.
            const Vec2 foot =
                knee + Vec2{std::sin(a) * l.reach * 0.55f + static_cast<float>(pair) * l.reach * 0.25f,
                            static_cast<float>(side) * l.reach * 0.25f};
            c.fill(Path::taperedStroke({hip, knee, foot}, l.thickness, l.thickness * 0.5f), l.color);
        }
    }
}

Canvas runner(int frame) {
    Canvas c(64, 64);
    const float cy = 32.0f;
    legs(c, {{30, 27}, 9.0f, 14.0f, 2.8f, 0.35f, palette::runnerDark.shade(-0.3f)}, cy, frame);
    // Antennae swept back.
    for (const int side : {-1, 1}) {
        const float s = static_cast<float>(side);
        c.fill(Path::taperedStroke(Path::quadratic({48, cy + s * 3}, {58, cy + s * 6}, {60, cy + s * 14}, 8),
                                   1.8f, 1.0f),
               palette::runnerDark.shade(-0.3f));
    }
    // The head goes in before the shell, whose front edge at x = 45.5 then overlaps the back of
    // the head, which starts at 39.5.
    c.fill(Path::circle({47, cy}, 7.5f), style::lit(palette::runnerDark, cy - 8, cy + 8));
    // Shell: two wing cases meeting along the spine.
    c.fill(
        Path::ellipse({29, cy}, 16.5f, 12),
        Paint::radial({24, cy - 6}, 22,
                      {{0.0f, palette::runnerLight}, {0.6f, palette::runner}, {1.0f, palette::runnerDark}}));
    // Runs from x = 12 to 46, half a pixel past both ends of the shell (12.5 to 45.5), so the seam
    // divides its full length.
    c.fill(Path::rect(12, cy - 0.8f, 34, 1.6f), palette::runnerDark, Blend::Atop, 0.9f);
    c.fill(Path::circle({24, cy - 6}, 3.2f), palette::runnerDark, Blend::Atop, 0.8f);
    c.fill(Path::circle({24, cy + 6}, 3.2f), palette::runnerDark, Blend::Atop, 0.8f);
    c.fill(Path::circle({35, cy - 6}, 2.4f), palette::runnerDark, Blend::Atop, 0.8f);
    c.fill(Path::circle({35, cy + 6}, 2.4f), palette::runnerDark, Blend::Atop, 0.8f);
    style::shine(c, {26, cy - 8}, 7, 2.5f, 0.5f, -0.1f);
    // Eyes.
    for (const int side : {-1, 1}) {
        c.fill(Path::circle({51, cy + static_cast<float>(side) * 4.0f}, 2.4f), palette::cream);
        // The pupil sits 1 px ahead of the eye's centre, so the gaze goes towards +x.
        c.fill(Path::circle({52, cy + static_cast<float>(side) * 4.0f}, 1.2f), palette::ink);
    }
    style::finish(c, 2.0f, 2, 1.8f, 0.3f);
    return c;
}

Canvas grunt(int frame) {
    Canvas c(64, 64);
    const float cy = 32.0f;
    legs(c, {{31, 22}, 10.0f, 16.0f, 4.5f, 0.3f, palette::gruntDark.shade(-0.2f)}, cy, frame);
    // Pincers.
    for (const int side : {-1, 1}) {
        const float s = static_cast<float>(side);
        c.fill(
            Path::taperedStroke(
                Path::quadratic({50, cy + s * 4.5f}, {60, cy + s * 10}, {62.5f, cy + s * 4}, 8), 4.5f, 1.5f),
            palette::goldDark);
    }
    // Abdomen with bands, thorax, then the helmeted head.
    c.fill(Path::ellipse({16, cy}, 15.5f, 13.5f),
           Paint::radial({11, cy - 6}, 20,
                         {{0.0f, palette::gruntLight}, {0.6f, palette::grunt}, {1.0f, palette::gruntDark}}));
    // Each band is the rear part of a ring centred 15 px ahead of x, so it bulges backwards: x =
    // 10 gives a centre of 25 and a rearmost edge at 25 - 16.5 = 8.5.
    for (const float x : {10.0f, 18.0f}) {
        c.fill(Path::arcBand({x + 15, cy}, 16.5f, 14.2f, kPi * 0.62f, kPi * 1.38f), palette::gruntDark,
               Blend::Atop, 0.9f);
    }
    c.fill(Path::ellipse({32, cy}, 10, 12.5f), style::lit(palette::grunt, cy - 12.5f, cy + 12.5f));
    // Shoulder plates of the soldier's armour.
    for (const int side : {-1, 1}) {
        const Vec2 p{32, cy + static_cast<float>(side) * 11.5f};
        // The gradient limits follow each plate (15.5 to 25.5 and 38.5 to 48.5), so both show the
        // full range instead of two slices of one gradient.
        c.fill(Path::ellipse(p, 7.5f, 5), style::lit(palette::steel, p.y - 5, p.y + 5));
    }
    // The helmet laid over this has a radius 1 px larger and spans the angles pi/2 to 3 pi/2, the
    // -x half, so it covers the back of the head and leaves the face bare for the eyes.
    c.fill(Path::circle({45, cy}, 9.5f), style::lit(palette::gruntDark, cy - 9.5f, cy + 9.5f));
    // Helmet with a crest.
    c.fill(Path::sector({44, cy}, 10.5f, kPi * 0.5f, kPi * 1.5f),
           style::lit(palette::steel, cy - 10, cy + 10));
    c.fill(Path::rect(33, cy - 1.75f, 11, 3.5f), palette::uiRed);
    style::shine(c, {12, cy - 7}, 6, 2.8f, 0.5f, -0.2f);
    for (const int side : {-1, 1}) {
        c.fill(Path::ellipse({50.5f, cy + static_cast<float>(side) * 4.2f}, 2.4f, 2.8f), palette::goldLight);
    }
    style::finish(c, 2.0f, 2, 1.8f, 0.3f);
    return c;
}

Canvas tank(int frame) {
    Canvas c(96, 96);
    const float cy = 48.0f;
    legs(c, {{46, 30}, 16.0f, 16.0f, 7.0f, 0.25f, palette::tankDark.shade(-0.2f)}, cy, frame);
    // Horned head at the front.
    c.fill(Path::circle({74, cy}, 12), style::lit(palette::tankDark, cy - 12, cy + 12));
    // The horn's tip point lies at x = 96, the right edge of the canvas, so the head can't move
    // forward without a larger canvas.
    c.fill(Path::roundedPolygon({{78, cy - 6}, {96, cy}, {78, cy + 6}}, 2),
           style::lit(palette::stoneLight, cy - 6, cy + 6));
    // Broad shell of overlapping plates.
    const Path shell = Path::ellipse({44, cy}, 34, 28);
    c.fill(shell,
           Paint::radial({36, cy - 12}, 42,
                         {{0.0f, palette::tankLight}, {0.6f, palette::tank}, {1.0f, palette::tankDark}}));
    for (int i = 0; i < 4; ++i) {
        const float x = 22.0f + static_cast<float>(i) * 13.0f;
        // An arc centred 18 px behind x with radius 22 bulges forward to x + 4, which is 26 for
        // the first seam. The 1.25 stretch about cy makes the seam taller without moving that
        // foremost point.
        c.fill(Path::arcBand({x - 18, cy}, 22, 19.5f, -0.95f, 0.95f).scaled(1.0f, 1.25f, {x, cy}),
               palette::tankDark.shade(-0.2f), Blend::Atop, 0.9f);
        for (const float dy : {-14.0f, 0.0f, 14.0f}) {
            style::rivet(c, {x + 1.0f, cy + dy}, 2.2f, palette::steelLight);
        }
    }
    // Spine plates.
    c.fill(Path::roundedRect(16, cy - 4, 52, 8, 4), palette::tankLight, Blend::Atop, 0.35f);
    style::shine(c, {34, cy - 17}, 14, 4, 0.35f, -0.1f);
    for (const int side : {-1, 1}) {
        c.fill(Path::circle({80, cy + static_cast<float>(side) * 7.0f}, 2.6f), palette::fireYellow);
    }
    style::finish(c, 2.8f, 3, 2.2f, 0.3f);
    return c;
}

Canvas boss(int frame) {
    Canvas c(128, 128);
    const float cy = 64.0f;
    legs(c, {{60, 40}, 22.0f, 22.0f, 9.0f, 0.25f, palette::ink.shade(0.15f)}, cy, frame);
    // Claws on the front legs' tips are part of the legs; big mandibles at the front.
    for (const int side : {-1, 1}) {
        const float s = static_cast<float>(side);
        // The mandibles start at x = 98, inside the head's circle (77 to 111), which is filled
        // next and hides their roots.
        c.fill(Path::taperedStroke(
                   Path::quadratic({98, cy + s * 8}, {116, cy + s * 15}, {123, cy + s * 7}, 10), 8.0f, 2.0f),
               style::lit(palette::goldDark, cy - 14, cy + 14));
    }
    // Head.
    c.fill(Path::circle({94, cy}, 17), style::lit(palette::runnerDark, cy - 17, cy + 17));
    // Body: a spiked carapace.
    Path spikes;
    for (int i = 0; i < 7; ++i) {
        // The angles run from 0.55 pi to 1.45 pi and centre on pi, so spikes stand around the rear
        // and flanks and leave the head side clear.
        const float a = kPi * 0.55f + static_cast<float>(i) * kPi * 0.15f;
        const Vec2 dir = Vec2::polar(1.0f, a);
        // Bases lie on a 44 by 38 ellipse, inside the 46 by 40 body that is filled later and hides
        // the joints. At angle pi the base is at x = 12, the body's edge at 10 and the tip at 2. A
        // body smaller than the base ellipse would leave gaps.
        const Vec2 base = Vec2{56, cy} + Vec2{dir.x * 44.0f, dir.y * 38.0f};
        const Vec2 tip = Vec2{56, cy} + Vec2{dir.x * 54.0f, dir.y * 50.0f};
        const Vec2 side = dir.perpendicular() * 7.0f;
        spikes.add(Path::polygon({base + side, tip, base - side}));
        spikes.add(
            Path::polygon({Vec2{base.x, 2 * cy - base.y} + Vec2{side.x, -side.y}, Vec2{tip.x, 2 * cy - tip.y},
                           Vec2{base.x, 2 * cy - base.y} - Vec2{side.x, -side.y}}));
    }
    c.fill(spikes, palette::stoneLight.shade(-0.1f));
    c.fill(Path::ellipse({56, cy}, 46, 40), Paint::radial({46, cy - 16}, 56,
                                                          {{0.0f, palette::runnerLight},
                                                           {0.5f, palette::runner},
                                                           {1.0f, palette::runnerDark.shade(-0.3f)}}));
    // Dark back plate with a golden ridge.
    c.fill(Path::ellipse({52, cy}, 30, 24), palette::runnerDark.shade(-0.3f), Blend::Atop, 0.75f);
    for (int i = 0; i < 4; ++i) {
        // Each diamond reaches from 6 px behind p to 8 px ahead, 14 px in all, the same as the
        // step, so the four touch end to end from x = 24 to 80 within the back plate (22 to 82).
        const Vec2 p{30.0f + static_cast<float>(i) * 14.0f, cy};
        c.fill(Path::roundedPolygon({p + Vec2{-6, 0}, p + Vec2{2, -7}, p + Vec2{8, 0}, p + Vec2{2, 7}}, 1.5f),
               style::lit(palette::gold, cy - 7, cy + 7));
    }
    style::shine(c, {44, cy - 26}, 16, 5, 0.4f, -0.15f);
    // Golden horns curving forward.
    for (const int side : {-1, 1}) {
        const float s = static_cast<float>(side);
        // Unlike the mandibles, the horns are filled after the head and body, so they lie on top
        // of both, roots included.
        c.fill(
            Path::taperedStroke(
                Path::quadratic({90, cy + s * 10}, {100, cy + s * 30}, {116, cy + s * 28}, 12), 8.0f, 1.5f),
            style::lit(palette::goldLight, cy - 30, cy + 30));
    }
    for (const int side : {-1, 1}) {
        const Vec2 e{102, cy + static_cast<float>(side) * 7.0f};
        // The tilt takes the sign of side, which makes the two eyes mirror images about the centre
        // line.
        c.fill(Path::ellipse(e, 4.5f, 3.2f, static_cast<float>(side) * 0.4f), palette::fireYellow);
        c.fill(Path::circle(e + Vec2{1.2f, 0}, 1.6f), palette::fireDeep);
    }
    style::finish(c, 3.2f, 4, 2.6f, 0.3f);
    return c;
}

void frames(AssetWriter& out, const std::string& name, Canvas (*draw)(int)) {
    // Drawn once and written twice: the plain name and the "_1" name hold the same picture, so
    // enemy_runner equals enemy_runner_1 and only enemy_runner_2 shows the other step.
    const Canvas first = draw(0);
    out.picture(name, first);
    out.picture(name + "_1", first);
    out.picture(name + "_2", draw(1));
}

}  // namespace

void paint(AssetWriter& out) {
    frames(out, "enemy_runner", runner);
    frames(out, "enemy_grunt", grunt);
    frames(out, "enemy_tank", tank);
    frames(out, "enemy_boss", boss);
}

}  // namespace enemy_art

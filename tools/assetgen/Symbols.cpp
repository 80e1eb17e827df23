// Emblem outlines.
#include "Symbols.h"

#include <cmath>

namespace symbols {

namespace {

// Maps unit coordinates, with y pointing down, to canvas positions. With centre (32, 32) and size
// 20, the point (0.05, -1) lands on (33, 12).
std::vector<Vec2> place(const std::vector<Vec2>& unit, Vec2 centre, float size) {
    std::vector<Vec2> out;
    out.reserve(unit.size());
    for (const Vec2& p : unit) {
        out.push_back(centre + p * size);
    }
    return out;
}

// Once the target holds points, the source must hold at least one, because its first is skipped.
void append(std::vector<Vec2>& to, const std::vector<Vec2>& from) {
    // Consecutive curves share their end points; drop the duplicate.
    to.insert(to.end(), from.begin() + (to.empty() ? 0 : 1), from.end());
}

}  // namespace

// Runs from the tip down the right side, round the base and up the left side, with a small notch
// beside the tip. Each curve must start exactly where the previous one ended, since append drops
// that point unchecked.
Path flame(Vec2 centre, float size) {
    std::vector<Vec2> u;
    append(u, Path::cubic({0.05f, -1.0f}, {0.3f, -0.55f}, {0.78f, -0.25f}, {0.66f, 0.3f}));
    append(u, Path::cubic({0.66f, 0.3f}, {0.58f, 0.82f}, {-0.58f, 0.82f}, {-0.66f, 0.3f}));
    append(u, Path::cubic({-0.66f, 0.3f}, {-0.72f, -0.05f}, {-0.5f, -0.3f}, {-0.38f, -0.5f}));
    append(u, Path::cubic({-0.38f, -0.5f}, {-0.3f, -0.25f}, {-0.2f, -0.2f}, {-0.12f, -0.3f}));
    append(u, Path::cubic({-0.12f, -0.3f}, {-0.05f, -0.5f}, {0.0f, -0.75f}, {0.05f, -1.0f}));
    // The last curve ends on the tip where the first began, and the polygon closes itself, so the
    // repeated point is removed.
    u.pop_back();
    return Path::polygon(place(u, centre, size));
}

Path lightning(Vec2 centre, float size) {
    const std::vector<Vec2> u{{0.22f, -1.0f}, {-0.52f, 0.12f}, {-0.04f, 0.12f}, {-0.24f, 1.0f},
                              {0.54f, -0.2f}, {0.06f, -0.2f},  {0.32f, -1.0f}};
    // The corner radius is a fraction of the size, so the corners look equally soft at every
    // scale.
    return Path::roundedPolygon(place(u, centre, size), size * 0.06f);
}

Path snowflake(Vec2 centre, float size, float thickness) {
    Path p;
    for (int i = 0; i < 6; ++i) {
        // Arms are 60 degrees apart, and the quarter turn taken off makes the first one point
        // straight up.
        const float a = kPi * static_cast<float>(i) / 3.0f - kPi * 0.5f;
        const Vec2 dir = Vec2::polar(1.0f, a);
        const Vec2 tip = centre + dir * size;
        p.add(Path::stroke({centre, tip}, thickness));
        const Vec2 fork = centre + dir * (size * 0.58f);
        for (const float side : {-1.0f, 1.0f}) {
            // Twigs leave the arm at 0.8 radians, about 46 degrees, to either side. They reach
            // roughly 0.58 + 0.32 * cos(0.8) = 0.80 of the arm's length, so the tip stays clear of
            // them.
            const Vec2 branch = fork + Vec2::polar(size * 0.32f, a + side * 0.8f);
            p.add(Path::stroke({fork, branch}, thickness * 0.85f));
        }
    }
    // A small hexagon covers the spot where the six strokes meet.
    p.add(Path::regular(centre, thickness * 1.3f, 6));
    return p;
}

Path flask(Vec2 centre, float size) {
    // The bulb's top is at -0.38 size and the neck runs down to 0, so the two overlap and join
    // without a gap. The lip added last overlaps the neck in the same way, from -1.0 to -0.78.
    Path p = Path::circle(centre + Vec2{0.0f, 0.3f * size}, 0.68f * size);
    p.add(Path::roundedRect(centre.x - 0.24f * size, centre.y - 0.9f * size, 0.48f * size, 0.9f * size,
                            0.06f * size));
    p.add(Path::roundedRect(centre.x - 0.36f * size, centre.y - 1.0f * size, 0.72f * size, 0.22f * size,
                            0.1f * size));
    return p;
}

Path droneTop(Vec2 centre, float size) {
    Path p;
    for (int i = 0; i < 4; ++i) {
        // The arms lie on the diagonals. The rotor circles end about 0.72 * 0.71 + 0.3 = 0.81 size
        // from the centre along each axis.
        const float a = kPi * 0.25f + kPi * 0.5f * static_cast<float>(i);
        const Vec2 tip = centre + Vec2::polar(size * 0.72f, a);
        p.add(Path::stroke({centre, tip}, size * 0.2f));
        p.add(Path::circle(tip, size * 0.3f));
    }
    p.add(Path::roundedRect(centre.x - 0.34f * size, centre.y - 0.3f * size, 0.68f * size, 0.6f * size,
                            0.2f * size));
    return p;
}

Path gear(Vec2 centre, float size, int teeth) {
    std::vector<Vec2> pts;
    const float outer = size;
    const float inner = size * 0.76f;
    for (int i = 0; i < teeth; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(teeth);
        // This is half the angle given to one tooth. With 8 teeth it is 22.5 degrees, so a tooth
        // spans about 14 degrees to each side at its root and 7.7 at its tip; the rest is the gap.
        // The tooth count must be above zero.
        const float w = kPi / static_cast<float>(teeth);
        pts.push_back(centre + Vec2::polar(inner, a - w * 0.62f));
        pts.push_back(centre + Vec2::polar(outer, a - w * 0.34f));
        pts.push_back(centre + Vec2::polar(outer, a + w * 0.34f));
        pts.push_back(centre + Vec2::polar(inner, a + w * 0.62f));
    }
    Path p = Path::roundedPolygon(pts, size * 0.06f);
    // Reversing the circle's winding makes it a hole in the wheel instead of more solid area.
    p.add(Path::circle(centre, size * 0.34f).reversed());
    return p;
}

// The last two curves mirror the first two, starting and ending at the notch on top. A change to
// one side has to be repeated with negated x on the other to keep the heart even.
Path heart(Vec2 centre, float size) {
    std::vector<Vec2> u;
    append(u, Path::cubic({0.0f, -0.45f}, {0.15f, -1.0f}, {1.0f, -0.95f}, {0.95f, -0.3f}));
    append(u, Path::cubic({0.95f, -0.3f}, {0.9f, 0.25f}, {0.35f, 0.55f}, {0.0f, 0.95f}));
    append(u, Path::cubic({0.0f, 0.95f}, {-0.35f, 0.55f}, {-0.9f, 0.25f}, {-0.95f, -0.3f}));
    append(u, Path::cubic({-0.95f, -0.3f}, {-1.0f, -0.95f}, {-0.15f, -1.0f}, {0.0f, -0.45f}));
    u.pop_back();
    return Path::polygon(place(u, centre, size));
}

Path arrowDown(Vec2 centre, float size) {
    // The head's shoulders lie at y = 0, so shaft and head each take half of the height.
    const std::vector<Vec2> u{{-0.34f, -1.0f}, {0.34f, -1.0f}, {0.34f, 0.0f}, {0.85f, 0.0f},
                              {0.0f, 1.0f},    {-0.85f, 0.0f}, {-0.34f, 0.0f}};
    return Path::roundedPolygon(place(u, centre, size), size * 0.12f);
}

Path arrowRight(Vec2 centre, float size) {
    const std::vector<Vec2> u{{-1.0f, -0.3f}, {0.05f, -0.3f}, {0.05f, -0.8f}, {1.0f, 0.0f},
                              {0.05f, 0.8f},  {0.05f, 0.3f},  {-1.0f, 0.3f}};
    return Path::roundedPolygon(place(u, centre, size), size * 0.12f);
}

Path play(Vec2 centre, float size) {
    // The tip reaches further from the centre than the flat side does, which keeps the triangle's
    // centre of mass within about 0.11 size of the given centre. A triangle centred by its box
    // would sit further left.
    const std::vector<Vec2> u{{-0.62f, -0.9f}, {0.9f, 0.0f}, {-0.62f, 0.9f}};
    return Path::roundedPolygon(place(u, centre, size), size * 0.18f);
}

Path house(Vec2 centre, float size) {
    // The doorway is a notch in the outline itself, from x = 0.22 to -0.22, so no reversed inner
    // shape is needed.
    const std::vector<Vec2> u{{0.0f, -0.95f},  {0.98f, -0.05f},  {0.68f, -0.05f}, {0.68f, 0.85f},
                              {0.22f, 0.85f},  {0.22f, 0.3f},    {-0.22f, 0.3f},  {-0.22f, 0.85f},
                              {-0.68f, 0.85f}, {-0.68f, -0.05f}, {-0.98f, -0.05f}};
    return Path::roundedPolygon(place(u, centre, size), size * 0.08f);
}

Path speaker(Vec2 centre, float size) {
    // The shape ends at x = 0.1, which leaves most of the right half empty.
    const std::vector<Vec2> u{{-0.9f, -0.32f}, {-0.45f, -0.32f}, {0.1f, -0.8f},
                              {0.1f, 0.8f},    {-0.45f, 0.32f},  {-0.9f, 0.32f}};
    return Path::roundedPolygon(place(u, centre, size), size * 0.1f);
}

Path circularArrow(Vec2 centre, float size, float thickness) {
    // The band runs from -54 to 243 degrees, a sweep of 297, and leaves a gap of 63 degrees. The
    // thickness must stay below the size for the inner radius to be positive.
    const float a0 = -kPi * 0.3f;
    const float a1 = kPi * 1.35f;
    Path p = Path::arcBand(centre, size, size - thickness, a0, a1);
    // Arrow head at the band's start, pointing along the turn.
    const float mid = size - thickness * 0.5f;
    const Vec2 base = centre + Vec2::polar(mid, a0);
    const Vec2 radial = Vec2::polar(1.0f, a0);
    const Vec2 along = radial.perpendicular() * -1.0f;
    // The head is 2.3 thicknesses wide at its base, so it stands out 0.65 thickness on both sides
    // of the band. It therefore reaches beyond the given size, and callers need that much margin.
    p.add(Path::roundedPolygon({base + radial * (thickness * 1.15f), base - radial * (thickness * 1.15f),
                                base + along * (thickness * 1.5f)},
                               thickness * 0.15f));
    return p;
}

}  // namespace symbols

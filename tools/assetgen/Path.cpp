// Outline builders.
#include "Path.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Builds closed outlines as point lists and keeps them fit for a non-zero fill. The builders
// compute corners or sample a curve, then pass the contour through solid(), or hole() for a ring's
// inner edge. Those reverse it when the sign of the area computed here is wrong: positive for
// solids, negative for holes. The transforms change a copy, while add() and addContour() change
// the path itself.
float signedArea(const Path::Contour& c) {
    double sum = 0.0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const Vec2& p = c[i];
        const Vec2& q = c[(i + 1) % c.size()];
        sum += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(sum * 0.5);
}

// Solid contours all turn the same way, so that overlapping pieces add up under the non-zero rule.
Path::Contour solid(Path::Contour c) {
    if (signedArea(c) < 0.0f) {
        std::reverse(c.begin(), c.end());
    }
    return c;
}

Path::Contour hole(Path::Contour c) {
    // Inside a solid contour a hole's winding of -1 cancels the +1, which leaves the area empty
    // under the non-zero rule.
    if (signedArea(c) > 0.0f) {
        std::reverse(c.begin(), c.end());
    }
    return c;
}

// Fine enough that a flattened circle is indistinguishable from a true one after anti-aliasing.
int segmentsFor(float radius) {
    // One segment per 1.2 units of circumference, kept within 16 to 720. Radius 30 gives 188.5 /
    // 1.2 = 157; radius 2 would give 10 and is raised to 16.
    return std::clamp(static_cast<int>(2.0f * kPi * radius / 1.2f), 16, 720);
}

Path::Contour arcPoints(Vec2 c, float r, float a0, float a1) {
    // A quarter turn at radius 30 takes 157 / 4 + 1 = 40 segments, so 41 points with both ends
    // included. When a1 is below a0 the points run backwards, which arcBand() relies on.
    const int n = std::max(2, static_cast<int>(segmentsFor(r) * std::fabs(a1 - a0) / (2.0f * kPi)) + 1);
    Path::Contour pts;
    pts.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const float t = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back(c + Vec2::polar(r, t));
    }
    return pts;
}

}  // namespace

Path Path::circle(Vec2 centre, float radius) {
    return ellipse(centre, radius, radius);
}

Path Path::ellipse(Vec2 centre, float rx, float ry, float rotation) {
    const int n = segmentsFor(std::max(rx, ry));
    Contour c;
    c.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Stops one step short of a full turn: contours close by themselves, so the first point is
        // not repeated.
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        c.push_back(centre + Vec2{rx * std::cos(t), ry * std::sin(t)}.rotated(rotation));
    }
    Path p;
    p.addContour(solid(std::move(c)));
    return p;
}

Path Path::rect(float x, float y, float w, float h) {
    return polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

Path Path::roundedRect(float x, float y, float w, float h, float radius) {
    // Cut to half the shorter side so that opposite corners meet instead of crossing: a 100 by 40
    // box with radius 30 uses 20.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    if (r <= 0.0f) {
        return rect(x, y, w, h);
    }
    Contour c;
    const auto corner = [&](Vec2 centre, float a0) {
        Contour arc = arcPoints(centre, r, a0, a0 + kPi * 0.5f);
        c.insert(c.end(), arc.begin(), arc.end());
    };
    // The arcs must follow one another around the box, each starting at the angle where the last
    // one ended. The straight sides are the jumps from one arc's last point to the next one's
    // first.
    corner({x + w - r, y + h - r}, 0.0f);
    corner({x + r, y + h - r}, kPi * 0.5f);
    corner({x + r, y + r}, kPi);
    corner({x + w - r, y + r}, kPi * 1.5f);
    Path p;
    p.addContour(solid(std::move(c)));
    return p;
}

Path Path::polygon(const std::vector<Vec2>& points) {
    Path p;
    p.addContour(solid(points));
    return p;
}

Path Path::roundedPolygon(const std::vector<Vec2>& points, float radius) {
    Contour c;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 prev = points[(i + n - 1) % n];
        const Vec2 p = points[i];
        const Vec2 next = points[(i + 1) % n];
        // A corner takes at most half of each edge, so neighbouring cuts can meet but not overlap.
        // An edge of 10 with radius 8 loses 5 at both ends.
        const float t0 = std::min(radius, (prev - p).length() * 0.5f);
        const float t1 = std::min(radius, (next - p).length() * 0.5f);
        const Vec2 a = p + (prev - p).normalized() * t0;
        const Vec2 b = p + (next - p).normalized() * t1;
        // With the corner as control point, the curve leaves and arrives along the two edges, so
        // it joins them without a kink.
        const std::vector<Vec2> curve = quadratic(a, p, b, 10);
        c.insert(c.end(), curve.begin(), curve.end());
    }
    Path out;
    out.addContour(solid(std::move(c)));
    return out;
}

Path Path::regular(Vec2 centre, float radius, int sides, float rotation) {
    Contour c;
    for (int i = 0; i < sides; ++i) {
        // The quarter turn back puts the first corner straight above the centre when rotation is
        // 0.
        const float t =
            rotation - kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        c.push_back(centre + Vec2::polar(radius, t));
    }
    Path p;
    p.addContour(solid(std::move(c)));
    return p;
}

Path Path::star(Vec2 centre, float outer, float inner, int points, float rotation) {
    Contour c;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        // Tips and notches alternate at half the tip spacing: five points make ten corners, 36
        // degrees apart.
        const float t = rotation - kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
        c.push_back(centre + Vec2::polar(r, t));
    }
    Path p;
    p.addContour(solid(std::move(c)));
    return p;
}

Path Path::ring(Vec2 centre, float outer, float inner) {
    Path p = circle(centre, outer);
    // circle() returns a solid contour, so it has to be turned over; added as it is, it would
    // raise the winding to 2 and the middle would stay filled.
    p.addContour(hole(circle(centre, inner).contours().front()));
    return p;
}

Path Path::arcBand(Vec2 centre, float outer, float inner, float a0, float a1) {
    Contour c = arcPoints(centre, outer, a0, a1);
    // Runs back from a1 to a0 so that both arcs form one outline. In the same direction, the edges
    // joining them would cross.
    Contour in = arcPoints(centre, inner, a1, a0);
    c.insert(c.end(), in.begin(), in.end());
    Path p;
    p.addContour(solid(std::move(c)));
    return p;
}

Path Path::sector(Vec2 centre, float radius, float a0, float a1) {
    Contour c = arcPoints(centre, radius, a0, a1);
    c.push_back(centre);
    Path p;
    p.addContour(solid(std::move(c)));
    return p;
}

Path Path::stroke(const std::vector<Vec2>& points, float width, bool closed) {
    Path p;
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A full circle at each point makes both caps and joins. It overlaps the segments'
        // rectangles, but all are solid, so they unite.
        p.add(circle(points[i], width * 0.5f));
    }
    // The size check also covers an empty open list, where points.size() - 1 has wrapped to a huge
    // count.
    for (std::size_t i = 0; i < segments && points.size() > 1; ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[(i + 1) % points.size()];
        const Vec2 n = (b - a).normalized().perpendicular() * (width * 0.5f);
        p.addContour(solid({a + n, b + n, b - n, a - n}));
    }
    return p;
}

Path Path::taperedStroke(const std::vector<Vec2>& points, float w0, float w1) {
    Path p;
    const std::size_t n = points.size();
    const auto widthAt = [&](std::size_t i) {
        // Width follows the index, not the distance: 10 to 4 over four points gives 10, 8, 6, 4
        // however they are spaced. A single point takes w0, as n - 1 would be a zero divisor.
        return n > 1 ? w0 + (w1 - w0) * static_cast<float>(i) / static_cast<float>(n - 1) : w0;
    };
    for (std::size_t i = 0; i < n; ++i) {
        p.add(circle(points[i], widthAt(i) * 0.5f));
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[i + 1];
        const Vec2 dir = (b - a).normalized().perpendicular();
        const Vec2 na = dir * (widthAt(i) * 0.5f);
        const Vec2 nb = dir * (widthAt(i + 1) * 0.5f);
        p.addContour(solid({a + na, b + nb, b - nb, a - na}));
    }
    return p;
}

std::vector<Vec2> Path::quadratic(Vec2 a, Vec2 control, Vec2 b, int steps) {
    std::vector<Vec2> pts;
    // Counts intervals, so steps + 1 points come back, both ends included; steps must be at least
    // 1 because it is the divisor.
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float u = 1.0f - t;
        pts.push_back(a * (u * u) + control * (2.0f * u * t) + b * (t * t));
    }
    return pts;
}

std::vector<Vec2> Path::cubic(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b, int steps) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float u = 1.0f - t;
        pts.push_back(a * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + b * (t * t * t));
    }
    return pts;
}

Path& Path::add(const Path& other) {
    contours_.insert(contours_.end(), other.contours_.begin(), other.contours_.end());
    return *this;
}

Path& Path::addContour(Contour contour) {
    // Fewer than three points enclose no area; such a contour is dropped silently and the path
    // stays as it was.
    if (contour.size() >= 3) {
        contours_.push_back(std::move(contour));
    }
    return *this;
}

Path Path::translated(Vec2 offset) const {
    Path p = *this;
    for (Contour& c : p.contours_) {
        for (Vec2& v : c) {
            v = v + offset;
        }
    }
    return p;
}

Path Path::scaled(float sx, float sy, Vec2 origin) const {
    Path p = *this;
    for (Contour& c : p.contours_) {
        for (Vec2& v : c) {
            v = origin + Vec2{(v.x - origin.x) * sx, (v.y - origin.y) * sy};
        }
        // A negative scale turns the contour over; turn it back so solids stay solid.
        if (sx * sy < 0.0f) {
            std::reverse(c.begin(), c.end());
        }
    }
    return p;
}

Path Path::rotated(float radians, Vec2 origin) const {
    Path p = *this;
    for (Contour& c : p.contours_) {
        for (Vec2& v : c) {
            v = origin + (v - origin).rotated(radians);
        }
    }
    return p;
}

Path Path::mirroredX(float axis) const {
    // Takes x to 2 * axis - x: with the axis at 50, 30 becomes 70.
    return scaled(-1.0f, 1.0f, {axis, 0.0f});
}

Path Path::reversed() const {
    Path p = *this;
    for (Contour& c : p.contours_) {
        std::reverse(c.begin(), c.end());
    }
    return p;
}

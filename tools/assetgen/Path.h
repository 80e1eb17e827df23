// Closed outlines made of straight segments; curves are flattened finely enough that the rasteriser's
// anti-aliasing hides the corners. Filled with the non-zero rule: builders turn every solid contour one way
// and every hole the other, so overlapping solid pieces simply unite.
#pragma once

#include "Vec2.h"

#include <vector>

class Path {
public:
    using Contour = std::vector<Vec2>;

    static Path circle(Vec2 centre, float radius);
    static Path ellipse(Vec2 centre, float rx, float ry, float rotation = 0.0f);
    static Path rect(float x, float y, float w, float h);
    static Path roundedRect(float x, float y, float w, float h, float radius);
    static Path polygon(const std::vector<Vec2>& points);
    // A polygon whose corners are rounded by `radius` (useful for soft gems, shields, leaves).
    static Path roundedPolygon(const std::vector<Vec2>& points, float radius);
    static Path regular(Vec2 centre, float radius, int sides, float rotation = 0.0f);
    static Path star(Vec2 centre, float outer, float inner, int points, float rotation = 0.0f);
    static Path ring(Vec2 centre, float outer, float inner);
    // A band between two radii from angle a0 to a1 (radians, clockwise on screen).
    static Path arcBand(Vec2 centre, float outer, float inner, float a0, float a1);
    // A pie slice from the centre.
    static Path sector(Vec2 centre, float radius, float a0, float a1);
    // A thick line through the points with round joins and caps.
    static Path stroke(const std::vector<Vec2>& points, float width, bool closed = false);
    // A stroke whose width goes linearly from w0 at the first point to w1 at the last.
    static Path taperedStroke(const std::vector<Vec2>& points, float w0, float w1);
    // Points on a quadratic or cubic curve, for building strokes and polygons.
    static std::vector<Vec2> quadratic(Vec2 a, Vec2 control, Vec2 b, int steps = 24);
    static std::vector<Vec2> cubic(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b, int steps = 32);

    Path& add(const Path& other);
    Path& addContour(Contour contour);
    Path translated(Vec2 offset) const;
    Path scaled(float sx, float sy, Vec2 origin = {0.0f, 0.0f}) const;
    Path rotated(float radians, Vec2 origin = {0.0f, 0.0f}) const;
    // The same outline turned the other way: added to a solid path, it cuts a hole.
    Path reversed() const;
    // The mirror image across the vertical line x = axis; orientation is restored so it still fills.
    Path mirroredX(float axis) const;

    const std::vector<Contour>& contours() const { return contours_; }

private:
    std::vector<Contour> contours_;
};

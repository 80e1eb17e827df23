// Paints.
#include "Paint.h"

#include <algorithm>

// Works out the colour of a fill at a point. The factories record a kind, its geometry and its
// stops; at() then turns the point into a position t from 0 to 1 along the gradient, and stopsAt()
// blends the two stops around it. A solid paint skips both steps.
Paint::Paint(const Color& color) : color_(color) {}

Paint Paint::linear(Vec2 from, Vec2 to, Stops stops) {
    Paint p;
    p.kind_ = Kind::Linear;
    p.from_ = from;
    p.to_ = to;
    p.stops_ = std::move(stops);
    return p;
}

Paint Paint::vertical(float top, float bottom, const Color& upper, const Color& lower) {
    return linear({0.0f, top}, {0.0f, bottom}, {{0.0f, upper}, {1.0f, lower}});
}

Paint Paint::radial(Vec2 centre, float radius, Stops stops) {
    Paint p;
    p.kind_ = Kind::Radial;
    p.from_ = centre;
    p.radius_ = radius;
    p.stops_ = std::move(stops);
    return p;
}

Color Paint::stopsAt(float t) const {
    if (stops_.empty()) {
        return color_;
    }
    if (t <= stops_.front().first) {
        return stops_.front().second;
    }
    // Takes the first stop at or beyond t, so stops must be in ascending order. With stops at 0,
    // 0.4 and 1, t = 0.7 gives u = 0.3 / 0.6 = 0.5.
    for (std::size_t i = 1; i < stops_.size(); ++i) {
        if (t <= stops_[i].first) {
            const float span = stops_[i].first - stops_[i - 1].first;
            const float u = span > 0.0f ? (t - stops_[i - 1].first) / span : 1.0f;
            return stops_[i - 1].second.mix(stops_[i].second, u);
        }
    }
    return stops_.back().second;
}

Color Paint::at(float x, float y) const {
    switch (kind_) {
        case Kind::Solid:
            return color_;
        case Kind::Linear: {
            const Vec2 d = to_ - from_;
            const float len2 = d.x * d.x + d.y * d.y;
            // Projects the point onto the gradient line; equal end points would divide by zero, so
            // they give t = 0.
            const float t = len2 > 0.0f ? ((x - from_.x) * d.x + (y - from_.y) * d.y) / len2 : 0.0f;
            return stopsAt(std::clamp(t, 0.0f, 1.0f));
        }
        case Kind::Radial: {
            const float t = (Vec2{x, y} - from_).length() / radius_;
            return stopsAt(std::clamp(t, 0.0f, 1.0f));
        }
    }
    return color_;
}

Paint Paint::shifted(Vec2 offset) const {
    Paint p = *this;
    // For a radial paint this moves the centre, which is kept in from_.
    p.from_ = from_ + offset;
    p.to_ = to_ + offset;
    return p;
}

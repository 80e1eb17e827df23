// Scanline rasteriser and mask arithmetic.
#include "Mask.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns vector paths into per-pixel coverage from 0 to 1 and combines such pictures. A path first
// goes through rasterize, which returns coverage only for the path's bounding box clipped to the
// picture, and unite or cut then touch just that box. Operations between two masks walk both value
// arrays by the same index, so the masks must have equal width and height. Uniting, cutting,
// intersecting and scaling edit the mask in place and return it for chaining, while the growing,
// shrinking, blurring and shifting methods build a new mask and leave the source alone.
constexpr int kSubScanlines = 16;

// Stored top to bottom, so y0 < y1 holds for each edge; winding keeps the drawn direction, 1 for
// down and -1 for up.
struct Edge {
    float x0, y0, x1, y1;
    int winding;
};

struct Crossing {
    float x;
    int winding;
};

}  // namespace

Mask::Mask(int width, int height)
    : width_(width), height_(height), values_(static_cast<std::size_t>(width) * height, 0.0f) {}

Mask Mask::of(const Path& path, int width, int height) {
    Mask m(width, height);
    m.unite(path);
    return m;
}

// Reads outside the picture give 0, which lets dilated, blurred and shifted sample past the
// border; operator() has no such check.
float Mask::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0.0f;
    }
    return (*this)(x, y);
}

// Fills by the nonzero winding rule: overlapping contours of the same direction merge, while an
// inner contour of the opposite direction leaves a hole. The modulo closes each contour from its
// last point to its first.
Mask::Coverage Mask::rasterize(const Path& path) const {
    std::vector<Edge> edges;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Path::Contour& c : path.contours()) {
        for (std::size_t i = 0; i < c.size(); ++i) {
            const Vec2 a = c[i];
            const Vec2 b = c[(i + 1) % c.size()];
            minX = std::min(minX, a.x);
            maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, a.y);
            // A horizontal edge would divide by zero in the crossing formula; its ends still count
            // towards the bounds above.
            if (a.y == b.y) {
                continue;
            }
            if (a.y < b.y) {
                edges.push_back({a.x, a.y, b.x, b.y, 1});
            } else {
                edges.push_back({b.x, b.y, a.x, a.y, -1});
            }
        }
    }
    Coverage cov;
    // The far ends are exclusive: x from 2.3 to 5.0 gives x0 = 2 and x1 = 6.
    cov.x0 = std::clamp(static_cast<int>(std::floor(minX)), 0, width_);
    cov.x1 = std::clamp(static_cast<int>(std::floor(maxX)) + 1, 0, width_);
    cov.y0 = std::clamp(static_cast<int>(std::floor(minY)), 0, height_);
    cov.y1 = std::clamp(static_cast<int>(std::floor(maxY)) + 1, 0, height_);
    // A box wholly off the picture collapses to zero size, so the callers' loops do nothing and
    // never read the empty values.
    if (cov.x1 <= cov.x0 || cov.y1 <= cov.y0) {
        cov.x1 = cov.x0;
        cov.y1 = cov.y0;
        return cov;
    }
    const int w = cov.x1 - cov.x0;
    cov.values.assign(static_cast<std::size_t>(w) * (cov.y1 - cov.y0), 0.0f);

    // Edges sorted by their top let each row look only at the edges that can reach it.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    std::vector<const Edge*> active;
    std::size_t next = 0;
    std::vector<Crossing> crossings;
    const float weight = 1.0f / kSubScanlines;
    for (int py = cov.y0; py < cov.y1; ++py) {
        const float rowBottom = static_cast<float>(py + 1);
        // Rows only move down, so `next` never goes back. The pointers stay valid because `edges`
        // no longer changes size.
        while (next < edges.size() && edges[next].y0 < rowBottom) {
            active.push_back(&edges[next]);
            ++next;
        }
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](const Edge* e) { return e->y1 <= static_cast<float>(py); }),
                     active.end());
        float* row = &cov.values[static_cast<std::size_t>(py - cov.y0) * w];
        for (int s = 0; s < kSubScanlines; ++s) {
            // Samples sit at the middle of each sixteenth: row 10 is probed from 10.03125 to
            // 10.96875.
            const float sy = static_cast<float>(py) + (static_cast<float>(s) + 0.5f) * weight;
            crossings.clear();
            for (const Edge* e : active) {
                // The half-open test counts a vertex shared by two stacked edges once; counting it
                // twice would upset the winding sum.
                if (sy >= e->y0 && sy < e->y1) {
                    const float t = (sy - e->y0) / (e->y1 - e->y0);
                    crossings.push_back({e->x0 + (e->x1 - e->x0) * t, e->winding});
                }
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            int winding = 0;
            float spanStart = 0.0f;
            for (const Crossing& c : crossings) {
                const int before = winding;
                winding += c.winding;
                // A span opens when the winding leaves zero and closes when it returns, so
                // crossings inside an overlap are passed over.
                if (before == 0 && winding != 0) {
                    spanStart = c.x;
                } else if (before != 0 && winding == 0) {
                    const float xa = std::max(spanStart, static_cast<float>(cov.x0));
                    const float xb = std::min(c.x, static_cast<float>(cov.x1));
                    if (xb <= xa) {
                        continue;
                    }
                    const int ia = static_cast<int>(std::floor(xa));
                    // When xb lies exactly on cov.x1, its floor is one past the row's end, hence
                    // the limit.
                    const int ib = std::min(static_cast<int>(std::floor(xb)), cov.x1 - 1);
                    for (int ix = ia; ix <= ib; ++ix) {
                        const float overlap =
                            std::min(xb, static_cast<float>(ix + 1)) - std::max(xa, static_cast<float>(ix));
                        if (overlap > 0.0f) {
                            // A span from 2.25 to 4.5 adds 0.75, 1 and 0.5 to pixels 2, 3 and 4,
                            // each times 1/16.
                            row[ix - cov.x0] += overlap * weight;
                        }
                    }
                }
            }
        }
    }
    for (float& v : cov.values) {
        v = std::min(v, 1.0f);
    }
    return cov;
}

// Takes the larger value instead of adding, so overlapping shapes don't build up: amount 0.5 over
// an existing 0.8 leaves 0.8.
Mask& Mask::unite(const Path& path, float amount) {
    const Coverage cov = rasterize(path);
    for (int y = cov.y0; y < cov.y1; ++y) {
        for (int x = cov.x0; x < cov.x1; ++x) {
            float& v = (*this)(x, y);
            v = std::max(v, cov.at(x, y) * amount);
        }
    }
    return *this;
}

// Keeps the uncovered share of each pixel: 0.8 cut by coverage 0.25 becomes 0.6.
Mask& Mask::cut(const Path& path) {
    const Coverage cov = rasterize(path);
    for (int y = cov.y0; y < cov.y1; ++y) {
        for (int x = cov.x0; x < cov.x1; ++x) {
            (*this)(x, y) *= 1.0f - cov.at(x, y);
        }
    }
    return *this;
}

Mask& Mask::unite(const Mask& other) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values_[i] = std::max(values_[i], other.values_[i]);
    }
    return *this;
}

Mask& Mask::cut(const Mask& other) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values_[i] *= 1.0f - other.values_[i];
    }
    return *this;
}

Mask& Mask::intersect(const Mask& other) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values_[i] *= other.values_[i];
    }
    return *this;
}

Mask& Mask::scale(float factor) {
    for (float& v : values_) {
        v = std::clamp(v * factor, 0.0f, 1.0f);
    }
    return *this;
}

// Each pixel takes the strongest weighted neighbour. The weight falls from 1 to 0 between radius -
// 0.5 and radius + 0.5: for radius 2, distance 1 weighs 1, distance 2 weighs 0.5 and distance 3
// nothing.
Mask Mask::dilated(float radius) const {
    struct Tap {
        int dx, dy;
        float w;
    };
    std::vector<Tap> taps;
    const int reach = static_cast<int>(std::ceil(radius + 0.5f));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const float w =
                std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (w > 0.0f) {
                taps.push_back({dx, dy, w});
            }
        }
    }
    // Rows and columns that hold nothing are skipped: most pictures are mostly empty.
    std::vector<char> rowUsed(static_cast<std::size_t>(height_), 0);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if ((*this)(x, y) > 0.0f) {
                rowUsed[static_cast<std::size_t>(y)] = 1;
                break;
            }
        }
    }
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        bool near = false;
        for (int dy = -reach; dy <= reach && !near; ++dy) {
            const int sy = y + dy;
            near = sy >= 0 && sy < height_ && rowUsed[static_cast<std::size_t>(sy)];
        }
        if (!near) {
            continue;
        }
        for (int x = 0; x < width_; ++x) {
            // Starting from the pixel's own value means growth never lowers coverage.
            float best = (*this)(x, y);
            for (const Tap& t : taps) {
                if (best >= 1.0f) {
                    break;
                }
                const float v = at(x + t.dx, y + t.dy) * t.w;
                best = std::max(best, v);
            }
            out(x, y) = best;
        }
    }
    return out;
}

// Shrinking a shape is growing its complement, so this inverts, dilates and inverts back.
Mask Mask::eroded(float radius) const {
    Mask inverse(width_, height_);
    for (std::size_t i = 0; i < values_.size(); ++i) {
        inverse.values_[i] = 1.0f - values_[i];
    }
    // Outside the picture counts as empty, so shapes touching the border shrink away from it too.
    Mask padded(width_ + 2, height_ + 2);
    // Reads past the border give 0, which in the inverse would mean solid, so a ring of ones
    // stands for the empty outside. One pixel is enough, as the nearest outside pixel lies
    // straight across the border.
    for (float& v : padded.values_) {
        v = 1.0f;
    }
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            padded(x + 1, y + 1) = inverse(x, y);
        }
    }
    const Mask grown = padded.dilated(radius);
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            out(x, y) = 1.0f - grown(x + 1, y + 1);
        }
    }
    return out;
}

// The Gaussian is separable, so a horizontal pass followed by a vertical one replaces a full
// square of samples. Sigma 2 gives a reach of 6 and 13 weights per pass.
Mask Mask::blurred(float sigma) const {
    if (sigma <= 0.0f) {
        return *this;
    }
    const int reach = static_cast<int>(std::ceil(sigma * 3.0f));
    std::vector<float> kernel(static_cast<std::size_t>(reach) * 2 + 1);
    float sum = 0.0f;
    for (int i = -reach; i <= reach; ++i) {
        const float w = std::exp(-static_cast<float>(i * i) / (2.0f * sigma * sigma));
        kernel[static_cast<std::size_t>(i + reach)] = w;
        sum += w;
    }
    // Weights summing to 1 keep flat areas at their level; near the border the zeros outside still
    // darken the result.
    for (float& w : kernel) {
        w /= sum;
    }
    Mask tmp(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float acc = 0.0f;
            for (int i = -reach; i <= reach; ++i) {
                acc += at(x + i, y) * kernel[static_cast<std::size_t>(i + reach)];
            }
            tmp(x, y) = acc;
        }
    }
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float acc = 0.0f;
            for (int i = -reach; i <= reach; ++i) {
                acc += tmp.at(x, y + i) * kernel[static_cast<std::size_t>(i + reach)];
            }
            out(x, y) = std::min(acc, 1.0f);
        }
    }
    return out;
}

// Positive offsets move the picture right and down; what leaves the frame is lost and the
// uncovered strip is 0.
Mask Mask::shifted(int dx, int dy) const {
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            out(x, y) = at(x - dx, y - dy);
        }
    }
    return out;
}

Mask Mask::rim(float outside, float inside) const {
    Mask band = outside > 0.0f ? dilated(outside) : *this;
    if (inside > 0.0f) {
        band.cut(eroded(inside));
    } else {
        // With no inner part the shape itself is cut out, so a half-covered edge pixel keeps up to
        // half of the band and the two blend without a gap.
        band.cut(*this);
    }
    return band;
}

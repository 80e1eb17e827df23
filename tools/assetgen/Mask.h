// A coverage picture (0..1 per pixel): the anti-aliased rasteriser writes shapes into it, and the
// painters unite, cut, grow and blur masks to build silhouettes, outlines, shadows and glows.
#pragma once

#include "Path.h"

#include <vector>

class Mask {
public:
    Mask(int width, int height);

    static Mask of(const Path& path, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    float at(int x, int y) const;
    float& operator()(int x, int y) { return values_[static_cast<std::size_t>(y) * width_ + x]; }
    float operator()(int x, int y) const { return values_[static_cast<std::size_t>(y) * width_ + x]; }

    // Coverage of a path by 16 sub-scanlines per pixel row with exact horizontal coverage.
    Mask& unite(const Path& path, float amount = 1.0f);
    Mask& cut(const Path& path);
    Mask& unite(const Mask& other);
    Mask& cut(const Mask& other);
    Mask& intersect(const Mask& other);
    Mask& scale(float factor);

    // Grows the shape by `radius` pixels with a round, anti-aliased edge.
    Mask dilated(float radius) const;
    Mask eroded(float radius) const;
    Mask blurred(float sigma) const;
    Mask shifted(int dx, int dy) const;
    // The outline band of a shape: grown by `outside`, minus the shape shrunk by `inside`.
    Mask rim(float outside, float inside) const;

private:
    struct Coverage {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        std::vector<float> values;
        float at(int x, int y) const {
            return values[static_cast<std::size_t>(y - y0) * (x1 - x0) + (x - x0)];
        }
    };
    Coverage rasterize(const Path& path) const;

    int width_;
    int height_;
    std::vector<float> values_;
};

// Compositing and PNG output.
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace {

// s is premultiplied.
void composite(Color& d, const Color& s, Blend blend) {
    // Each case yields premultiplied colour again. Half-opaque red (0.5, 0, 0, 0.5) Over opaque
    // blue (0, 0, 1, 1) gives (0.5, 0, 0.5, 1).
    switch (blend) {
        case Blend::Over:
            d = {s.r + d.r * (1 - s.a), s.g + d.g * (1 - s.a), s.b + d.b * (1 - s.a), s.a + d.a * (1 - s.a)};
            break;
        case Blend::Atop:
            // The source is scaled by the alpha already there and that alpha is kept, so an empty
            // pixel stays empty.
            d = {s.r * d.a + d.r * (1 - s.a), s.g * d.a + d.g * (1 - s.a), s.b * d.a + d.b * (1 - s.a), d.a};
            break;
        case Blend::Behind:
            d = {d.r + s.r * (1 - d.a), d.g + s.g * (1 - d.a), d.b + s.b * (1 - d.a), d.a + s.a * (1 - d.a)};
            break;
        case Blend::Erase:
            d = {d.r * (1 - s.a), d.g * (1 - s.a), d.b * (1 - s.a), d.a * (1 - s.a)};
            break;
        case Blend::Add:
            // Alpha is raised first because the colour limits below use the new value.
            d.a = std::min(1.0f, d.a + s.a);
            // Colour may not exceed alpha in premultiplied form.
            d.r = std::min(d.a, d.r + s.r);
            d.g = std::min(d.a, d.g + s.g);
            d.b = std::min(d.a, d.b + s.b);
            break;
    }
}

}  // namespace

// The clear colour is spelled out because a default Color is opaque. The cast makes the
// multiplication run in size_t rather than int.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width) * height, Color{0, 0, 0, 0}) {}

void Canvas::fill(const Mask& mask, const Paint& paint, Blend blend, float opacity) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float cover = mask(x, y) * opacity;
            if (cover <= 0.0f) {
                // An uncovered pixel is left untouched, and the paint is not evaluated for it.
                continue;
            }
            // Paint is sampled at the pixel's centre, so column 0 reads a gradient at x = 0.5.
            const Color c = paint.at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float sa = std::clamp(c.a * cover, 0.0f, 1.0f);
            // Paint colours are straight, so they are multiplied by the final alpha here, as
            // composite expects.
            const Color s{c.r * sa, c.g * sa, c.b * sa, sa};
            Color& d = px_[static_cast<std::size_t>(y) * width_ + x];
            composite(d, s, blend);
        }
    }
}

void Canvas::fill(const Path& path, const Paint& paint, Blend blend, float opacity) {
    fill(Mask::of(path, width_, height_), paint, blend, opacity);
}

// Draws the path nine times, once for each neighbouring tile and once in place, so whatever leaves
// one edge enters at the opposite one. The paint moves with the path to keep gradients attached to
// the shape. Where shifted copies overlap, translucent paint builds up.
void Canvas::fillWrapped(const Path& path, const Paint& paint, Blend blend, float opacity) {
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            const Vec2 offset{static_cast<float>(ox * width_), static_cast<float>(oy * height_)};
            const Mask m = Mask::of(path.translated(offset), width_, height_);
            fill(m, paint.shifted(offset), blend, opacity);
        }
    }
}

void Canvas::draw(const Canvas& layer, int dx, int dy, Blend blend, float opacity) {
    for (int y = 0; y < layer.height_; ++y) {
        for (int x = 0; x < layer.width_; ++x) {
            const int tx = x + dx;
            const int ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) {
                continue;
            }
            const Color s0 = layer.px_[static_cast<std::size_t>(y) * layer.width_ + x];
            if (s0.a <= 0.0f) {
                continue;
            }
            // Layer pixels are already premultiplied, so opacity has to scale all four channels
            // alike.
            const Color s{s0.r * opacity, s0.g * opacity, s0.b * opacity, s0.a * opacity};
            Color& d = px_[static_cast<std::size_t>(ty) * width_ + tx];
            composite(d, s, blend);
        }
    }
}

Mask Canvas::alphaMask() const {
    Mask m(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            m(x, y) = px_[static_cast<std::size_t>(y) * width_ + x].a;
        }
    }
    return m;
}

void Canvas::outline(float width, const Color& color) {
    // The mask is a copy taken before painting. Behind then lets the widened shape show only where
    // the picture is not opaque.
    fill(alphaMask().dilated(width), color, Blend::Behind);
}

void Canvas::shadow(int dx, int dy, float blur, const Color& color) {
    // The shadow follows the current alpha, so calling this after outline includes the outline in
    // its shape.
    fill(alphaMask().blurred(blur).shifted(dx, dy), color, Blend::Behind);
}

// Alpha is left alone and color.a is ignored. Factors up to 1 keep each colour within its alpha.
void Canvas::multiply(const Color& color) {
    for (Color& c : px_) {
        c.r *= color.r;
        c.g *= color.g;
        c.b *= color.b;
    }
}

// Returns straight colour by dividing alpha back out, with clear pixels handled first to avoid
// dividing by zero. The coordinates must lie inside the picture.
Color Canvas::pixel(int x, int y) const {
    const Color p = px_[static_cast<std::size_t>(y) * width_ + x];
    if (p.a <= 0.0f) {
        return {0, 0, 0, 0};
    }
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Canvas::setPixel(int x, int y, const Color& c) {
    px_[static_cast<std::size_t>(y) * width_ + x] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

bool Canvas::savePng(const std::string& file) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    const auto byte = [](float v) {
        // Rounds to the nearest step, so 0.5 becomes 128, and clamps whatever falls outside the
        // byte range.
        return static_cast<Uint8>(std::clamp(static_cast<int>(std::lround(v * 255.0f)), 0, 255));
    };
    auto* base = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < height_; ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond width * 4 bytes.
        Uint8* row = base + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < width_; ++x) {
            const Color c = pixel(x, y);
            const Uint8 a = byte(c.a);
            // Fully clear pixels carry no colour, so identical pictures give identical files.
            row[x * 4 + 0] = a == 0 ? 0 : byte(c.r);
            row[x * 4 + 1] = a == 0 ? 0 : byte(c.g);
            row[x * 4 + 2] = a == 0 ? 0 : byte(c.b);
            row[x * 4 + 3] = a;
        }
    }
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    // The surface is freed whether or not the save worked.
    SDL_FreeSurface(surface);
    return ok;
}

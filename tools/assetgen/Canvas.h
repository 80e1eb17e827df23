// An RGBA picture (premultiplied floats) that masks are painted onto, with the compositing modes the
// painters need, the outline and shadow passes that give every sprite its soft look, and PNG output.
#pragma once

#include "Color.h"
#include "Mask.h"
#include "Paint.h"
#include "Path.h"

#include <string>
#include <vector>

enum class Blend {
    Over,    // paint on top
    Atop,    // paint on top, only where something is already drawn (shading, highlights)
    Behind,  // paint underneath what is drawn (outlines, shadows)
    Erase,   // remove what is drawn
    Add,     // add light (glows, sparks)
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void fill(const Mask& mask, const Paint& paint, Blend blend = Blend::Over, float opacity = 1.0f);
    void fill(const Path& path, const Paint& paint, Blend blend = Blend::Over, float opacity = 1.0f);
    // Fills a path as if the picture wrapped around at its edges, for seamless tiles.
    void fillWrapped(const Path& path, const Paint& paint, Blend blend = Blend::Over, float opacity = 1.0f);
    void draw(const Canvas& layer, int dx = 0, int dy = 0, Blend blend = Blend::Over, float opacity = 1.0f);

    Mask alphaMask() const;
    // A soft outline of `width` pixels in the ink colour around everything drawn so far.
    void outline(float width, const Color& color);
    // A blurred drop shadow of everything drawn so far, offset downwards.
    void shadow(int dx, int dy, float blur, const Color& color);
    // Multiplies the picture's colours, used to tint a finished layer.
    void multiply(const Color& color);

    Color pixel(int x, int y) const;
    void setPixel(int x, int y, const Color& straight);

    bool savePng(const std::string& file) const;

private:
    int width_;
    int height_;
    std::vector<Color> px_;  // premultiplied
};

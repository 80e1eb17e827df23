// The 1080x1920 reference screen fitted uniformly into an output (a window, a drawable, a surface),
// centred, with black bars on the two sides that do not fit. Drawing maps reference pixels to output
// pixels with it and input maps window points back, so both agree on where the picture is.
#pragma once

#include "platform/core/Math.h"

#include <SDL.h>

namespace engine {

class Letterbox {
public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    Letterbox(float outputWidth, float outputHeight);
    // The renderer's output in pixels: the window's drawable (high-DPI aware) or the target surface.
    static SDL_Point DrawableSize(SDL_Renderer* renderer);
    static Letterbox ForRenderer(SDL_Renderer* renderer);

    float Scale() const { return scale_; }
    Vec2 Offset() const { return offset_; }
    // The same fit with the picture's origin moved by a number of output pixels (drawing into a
    // texture that starts at the picture's corner).
    Letterbox Moved(Vec2 by) const {
        Letterbox moved = *this;
        moved.offset_ = offset_ + by;
        return moved;
    }
    // False for an empty output (a minimised window): nothing can be drawn or hit.
    bool Visible() const { return scale_ > 0; }

    Vec2 ToOutput(Vec2 reference) const { return offset_ + reference * scale_; }
    // Points in the bars clamp to the nearest edge of the picture.
    Vec2 ToReference(Vec2 output) const;
    // The picture's area in whole output pixels; everything else is bar.
    SDL_Rect ContentRect() const;

private:
    float scale_ = 0;
    Vec2 offset_;
};

}  // namespace engine

/*
 * Works out one scale and one offset for an output, which all conversions between reference and
 * output pixels then share.
 */
#include "platform/backend/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox::Letterbox(float outputWidth, float outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) {
        return;
    }
    // The smaller ratio makes both sides fit. A 1080x2400 output has the ratios 1 and 1.25, so the
    // scale is 1 and the offset (0, 240).
    scale_ = std::min(outputWidth / kReferenceWidth, outputHeight / kReferenceHeight);
    offset_ = {(outputWidth - kReferenceWidth * scale_) / 2, (outputHeight - kReferenceHeight * scale_) / 2};
}

SDL_Point Letterbox::DrawableSize(SDL_Renderer* renderer) {
    SDL_Point size{0, 0};
    if (SDL_GetRendererOutputSize(renderer, &size.x, &size.y) != 0) {
        return {0, 0};
    }
    return size;
}

Letterbox Letterbox::ForRenderer(SDL_Renderer* renderer) {
    const SDL_Point size = DrawableSize(renderer);
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

Vec2 Letterbox::ToReference(Vec2 output) const {
    // An empty output leaves the scale at 0, and the division below needs it above that.
    if (!Visible()) {
        return {};
    }
    const Vec2 reference = (output - offset_) / scale_;
    return {std::clamp(reference.x, 0.0F, kReferenceWidth), std::clamp(reference.y, 0.0F, kReferenceHeight)};
}

SDL_Rect Letterbox::ContentRect() const {
    const Vec2 from = offset_;
    const Vec2 to = ToOutput({kReferenceWidth, kReferenceHeight});
    // Both corners are rounded and the size is their difference; a size rounded by itself could
    // put the far edge a pixel off.
    const int x0 = static_cast<int>(std::lround(from.x));
    const int y0 = static_cast<int>(std::lround(from.y));
    return {x0, y0, static_cast<int>(std::lround(to.x)) - x0, static_cast<int>(std::lround(to.y)) - y0};
}

}  // namespace engine

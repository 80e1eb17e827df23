// Text into masks.
#include "Font.h"

#include <algorithm>
#include <cmath>

namespace {

// Renders text with SDL_ttf and copies its coverage into a Mask, placed by the pixels that hold
// ink. draw() and inkWidth() both take a surface from render() and its bounds from inkBox(), so
// measured and drawn widths agree, and each frees the surface it was given.
struct Ink {
    int x0, y0, x1, y1;
};

// The box of the pixels that hold ink; glyph boxes include line spacing, which would shift centring.
Ink inkBox(SDL_Surface* s) {
    // Starts inside out, so a surface without ink returns x1 = -1, below x0 = width; callers test
    // for this or clamp it.
    Ink box{s->w, s->h, -1, -1};
    const auto* pixels = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            if (a > 0) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
        }
    }
    return box;
}

// Returns a new surface that the caller must free, or nullptr if rendering or conversion fails.
// The conversion is needed because inkBox() and draw() read pixels as Uint32.
SDL_Surface* render(TTF_Font* font, const std::string& text) {
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (raw == nullptr) {
        return nullptr;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

}  // namespace

Font::Font(const std::string& file, int pointSize) : font_(TTF_OpenFont(file.c_str(), pointSize)) {
    if (font_ != nullptr) {
        // Hinting snaps outlines to this size's pixel grid, which is not what a scaled logo wants.
        TTF_SetFontHinting(font_, TTF_HINTING_NONE);
    }
}

Font::~Font() {
    if (font_ != nullptr) {
        TTF_CloseFont(font_);
    }
}

void Font::draw(Mask& mask, const std::string& text, Vec2 centre) const {
    SDL_Surface* s = render(font_, text);
    if (s == nullptr) {
        return;
    }
    const Ink box = inkBox(s);
    if (box.x1 >= box.x0) {
        // Box edges are inclusive, hence the + 1: ink from 3 to 12 centred on 60 gives ox = 60 - 8
        // = 52 and lands on 55 to 64.
        const int ox =
            static_cast<int>(std::lround(centre.x - static_cast<float>(box.x0 + box.x1 + 1) * 0.5f));
        const int oy =
            static_cast<int>(std::lround(centre.y - static_cast<float>(box.y0 + box.y1 + 1) * 0.5f));
        const auto* pixels = static_cast<const Uint8*>(s->pixels);
        for (int y = box.y0; y <= box.y1; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * s->pitch);
            for (int x = box.x0; x <= box.x1; ++x) {
                const int tx = x + ox;
                const int ty = y + oy;
                if (tx < 0 || ty < 0 || tx >= mask.width() || ty >= mask.height()) {
                    continue;
                }
                Uint8 r, g, b, a;
                SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
                // Keeps the larger coverage, so text never thins what the mask already holds.
                mask(tx, ty) = std::max(mask(tx, ty), static_cast<float>(a) / 255.0f);
            }
        }
    }
    SDL_FreeSurface(s);
}

int Font::inkWidth(const std::string& text) const {
    SDL_Surface* s = render(font_, text);
    if (s == nullptr) {
        return 0;
    }
    const Ink box = inkBox(s);
    SDL_FreeSurface(s);
    // Blank text gives -1 - w + 1 = -w, hence the clamp to 0.
    return std::max(0, box.x1 - box.x0 + 1);
}

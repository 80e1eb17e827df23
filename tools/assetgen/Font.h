// DejaVu Sans Bold through SDL2_ttf, turned into masks so text gets the same outlines and gradients as
// the vector shapes.
#pragma once

#include "Mask.h"

#include <SDL_ttf.h>

#include <string>

class Font {
public:
    Font(const std::string& file, int pointSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const { return font_ != nullptr; }
    // Writes `text` into `mask` with its ink box centred on `centre`.
    void draw(Mask& mask, const std::string& text, Vec2 centre) const;
    // The width of the text's ink as drawn, in pixels.
    int inkWidth(const std::string& text) const;

private:
    TTF_Font* font_ = nullptr;
};

// What one frame draws, already in reference-screen pixels (1080x1920, origin top left, y down) and
// in drawing order: the backends only rasterise it. Built from the scene's sprites, lines, particles and
// canvases, then the services' overlays (advertisements, the purchase dialog) on top.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Picture.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <class E>
struct EnumNames;

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<std::pair<TextAlignment, const char*>, 9> kNames{{
        {TextAlignment::UpperLeft, "UpperLeft"},
        {TextAlignment::UpperCenter, "UpperCenter"},
        {TextAlignment::UpperRight, "UpperRight"},
        {TextAlignment::MiddleLeft, "MiddleLeft"},
        {TextAlignment::MiddleCenter, "MiddleCenter"},
        {TextAlignment::MiddleRight, "MiddleRight"},
        {TextAlignment::LowerLeft, "LowerLeft"},
        {TextAlignment::LowerCenter, "LowerCenter"},
        {TextAlignment::LowerRight, "LowerRight"},
    }};
};

struct DrawQuad {
    // Corners in screen pixels: bottom-left, bottom-right, top-right, top-left of the picture.
    std::array<Vec2, 4> corners;
    Picture picture;  // none: a plain coloured quad
    Color colour;
    // The visible part of the picture, in 0..1 of its width and height (fill amounts, flips): u grows
    // to the right, v upwards from the picture's bottom edge, so corners[0] shows (u0, v0), corners[1]
    // (u1, v0), corners[2] (u1, v1) and corners[3] (u0, v1).
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool ellipse = false;  // a filled ellipse inside the quad (particles, range circles without a picture)
    // Pixels; rounded corners of a plain quad (rounded user-interface images).
    float cornerRadius = 0;

    bool operator==(const DrawQuad&) const = default;
};

struct DrawLine {
    Vec2 from;
    Vec2 to;
    float width = 1;  // pixels
    Color colour;
};

struct DrawText {
    std::string text;
    std::string font;
    float pixelSize = 16;  // glyph height in screen pixels
    Color colour;
    Vec2 centre;  // of the box
    Vec2 size;    // box width and height in pixels; text wraps at the width
    float rotation = 0;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool rich = false;  // <b>, <color=#rrggbb> and </color> markup
};

struct DrawItem {
    enum class Kind { Quad, Line, Text } kind = Kind::Quad;
    DrawQuad quad;
    DrawLine line;
    DrawText text;
};

class RenderList {
public:
    Color clearColour = Color::FromBytes(24, 32, 40);

    void AddQuad(DrawQuad quad);
    void AddLine(DrawLine line);
    void AddText(DrawText text);
    // An axis-aligned rectangle in screen pixels (x, y = top left).
    void AddRect(const Rect& screenRect, Color colour, Picture picture = {});
    // A text placed in such a rectangle.
    void AddLabel(std::string text, std::string font, float pixelSize, Color colour, const Rect& screenRect,
                  TextAlignment alignment = TextAlignment::MiddleCenter);

    const std::vector<DrawItem>& Items() const { return items_; }
    void Clear() { items_.clear(); }

private:
    std::vector<DrawItem> items_;
};

}  // namespace engine

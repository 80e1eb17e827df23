// The frame's drawing commands, appended in drawing order.
#include "platform/render/RenderList.h"

namespace engine {

// Only the quad is filled in; the item's line and text keep their defaults, so kind tells which
// member holds the command.
void RenderList::AddQuad(DrawQuad quad) {
    DrawItem item;
    item.kind = DrawItem::Kind::Quad;
    item.quad = quad;
    items_.push_back(std::move(item));
}

void RenderList::AddLine(DrawLine line) {
    DrawItem item;
    item.kind = DrawItem::Kind::Line;
    item.line = line;
    items_.push_back(std::move(item));
}

void RenderList::AddText(DrawText text) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = std::move(text);
    items_.push_back(std::move(item));
}

void RenderList::AddRect(const Rect& screenRect, Color colour, Picture picture) {
    DrawQuad quad;
    // Screen y grows downwards: the picture's bottom edge is the rectangle's larger y.
    quad.corners = {Vec2{screenRect.XMin(), screenRect.YMax()}, Vec2{screenRect.XMax(), screenRect.YMax()},
                    Vec2{screenRect.XMax(), screenRect.YMin()}, Vec2{screenRect.XMin(), screenRect.YMin()}};
    quad.picture = picture;
    quad.colour = colour;
    AddQuad(quad);
}

void RenderList::AddLabel(std::string text, std::string font, float pixelSize, Color colour,
                          const Rect& screenRect, TextAlignment alignment) {
    DrawText label;
    label.text = std::move(text);
    label.font = std::move(font);
    label.pixelSize = pixelSize;
    label.colour = colour;
    // Text is placed by its centre while the rectangle starts at its top left: x 100 with width 40
    // gives centre x 120.
    label.centre = {screenRect.x + screenRect.width / 2, screenRect.y + screenRect.height / 2};
    label.size = {screenRect.width, screenRect.height};
    label.alignment = alignment;
    AddText(std::move(label));
}

}  // namespace engine

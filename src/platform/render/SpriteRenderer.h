// A picture in the world, centred on its object, turned and scaled with it, drawn by sorting order.
#pragma once

#include "platform/content/AssetNames.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class SpriteRenderer final : public Component {
public:
    static void Reflect(TypeBuilder<SpriteRenderer>& type);

    PictureName sprite;  // empty: a plain rectangle of the colour
    Color colour;
    int sortingOrder = 0;
    Vec2 size{1, 1};  // world units before the object's scale
    bool flipX = false;
    bool flipY = false;
    bool ellipse = false;  // draws a filled ellipse when there is no picture
    // Repeats the picture every tileSize world units instead of stretching it; zero stretches.
    Vec2 tileSize;
};

}  // namespace engine

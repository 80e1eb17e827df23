// Draws the road of a level: one tiled band for every road rectangle the placement rules use, so what
// the player sees as road is exactly where nothing can be built, with a darker rim under each band.
#pragma once

#include "platform/content/AssetNames.h"
#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace game {

class RoadView final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<RoadView>& type);

    void Start() override;

    engine::PictureName roadSprite{"road.png"};
    float tileSize = 2;
    engine::Color rimColour = engine::Color::FromBytes(120, 92, 60);
    float rimWidth = 0.12F;
    int sortingOrder = -5;
};

}  // namespace game

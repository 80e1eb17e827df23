/*
 * Builds the drawn road once, in Start, as child objects with one sprite each, so nodes moved
 * later do not change the picture.
 */
#include "level/RoadView.h"

#include "level/Road.h"
#include "platform/content/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"

namespace game {

void RoadView::Reflect(engine::TypeBuilder<RoadView>& type) {
    type.Field("roadSprite", &RoadView::roadSprite)
        .Field("tileSize", &RoadView::tileSize)
        .Field("rimColour", &RoadView::rimColour)
        .Field("rimWidth", &RoadView::rimWidth)
        .Field("sortingOrder", &RoadView::sortingOrder);
}

void RoadView::Start() {
    const engine::GameObject* paths = FindPathObject(GetScene());
    if (paths == nullptr) {
        return;
    }
    // Rims first, so every band covers the rims of the bands it meets.
    const auto bands = RoadBands(RoadNodes(*paths));
    for (int pass = 0; pass < 2; ++pass) {
        for (const engine::Rect& band : bands) {
            // The last entry of RoadBands is empty. Without this skip it would still get a rim,
            // 0.24 units square at a rimWidth of 0.12.
            if (band.width <= 0 || band.height <= 0) {
                continue;
            }
            engine::GameObject& piece =
                GetScene().CreateObject(pass == 0 ? "RoadRim" : "RoadBand", &Object());
            // A band is stored by its lowest corner but the piece is placed by its middle: {1, 2,
            // 6, 2} is centred on (4, 3).
            piece.SetPosition({band.x + band.width / 2, band.y + band.height / 2, 0});
            auto& sprite = piece.AddComponent<engine::SpriteRenderer>();
            if (pass == 0) {
                sprite.colour = rimColour;
                sprite.size = {band.width + 2 * rimWidth, band.height + 2 * rimWidth};
                // One order lower than the bands, so no rim covers a neighbouring band.
                sprite.sortingOrder = sortingOrder - 1;
            } else {
                sprite.sprite = roadSprite;
                sprite.size = {band.width, band.height};
                sprite.tileSize = {tileSize, tileSize};
                sprite.sortingOrder = sortingOrder;
            }
        }
    }
}

}  // namespace game

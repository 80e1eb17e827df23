// Scrolls the tall level up and down while the player drags a finger, between two heights; the view
// never moves sideways. While dragging, the placement cursor is switched off and the forbidden sign
// hidden.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class CameraMovement final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<CameraMovement>& type);

    void Start() override;
    void Update() override;

    // Authored in the level scene.
    engine::Ref<engine::GameObject> forbiddenAreaSign;
    float yPosOfCamera = 14.49F;
    float minYPosOfCamera = 9.49F;

private:
    void Drag(engine::Vec3 touchedPoint);
    void EndTouch();

    // Working state, with its creation defaults.
    engine::Vec3 startPos;
    engine::Vec3 direction;
    float moveSpeed = 4;
    engine::Ref<engine::GameObject> uiManager;
};

}  // namespace game

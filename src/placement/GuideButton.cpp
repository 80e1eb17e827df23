/*
 * Passes a press on to the scene's first DefenderGuide, looked up anew each time; without one
 * nothing happens.
 */
#include "placement/GuideButton.h"

#include "placement/DefenderGuide.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace game {

void GuideButton::Reflect(engine::TypeBuilder<GuideButton>& type) {
    type.Op("Open", &GuideButton::Open);
}

void GuideButton::Open() {
    if (auto* guide = GetScene().FindFirst<DefenderGuide>()) {
        guide->ShowCard();
    }
}

}  // namespace game

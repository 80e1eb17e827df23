/*
 * Shows and hides the guide's card, whose active flag is the only state kept. Closing it also
 * tells the placement cursor to ignore the tap that closed it.
 */
#include "placement/DefenderGuide.h"

#include "placement/UIManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game {

void DefenderGuide::Reflect(engine::TypeBuilder<DefenderGuide>& type) {
    type.Field("card", &DefenderGuide::card)
        .Op("ShowCard", &DefenderGuide::ShowCard)
        .Op("HideCard", &DefenderGuide::HideCard);
}

void DefenderGuide::ShowCard() {
    if (engine::GameObject* shown = card.Get()) {
        shown->SetActive(true);
    }
}

void DefenderGuide::HideCard() {
    engine::GameObject* shown = card.Get();
    // A card already hidden must not reach the cursor call below, or a later tap on the ground
    // could be swallowed for nothing.
    if (shown == nullptr || !shown->ActiveSelf()) {
        return;
    }
    shown->SetActive(false);
    if (auto* placement = GetScene().FindFirst<UIManager>()) {
        placement->DisableAllowShowCanvas();
    }
}

bool DefenderGuide::IsShowingCard() const {
    const engine::GameObject* shown = card.Get();
    return shown != nullptr && shown->ActiveInHierarchy();
}

}  // namespace game

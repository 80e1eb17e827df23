// The defender guide behind the build menu's "?" button: a card for each defender kind (what it does, its
// damage and range) shown over the level until it is tapped away. The card's own tap is kept from reaching
// the ground, as the head-up display's buttons keep theirs.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class DefenderGuide final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<DefenderGuide>& type);

    // Called by the build menu's "?" button.
    void ShowCard();
    // Bound to the card itself.
    void HideCard();
    bool IsShowingCard() const;

    // Authored with the head-up display: the cards' panel, hidden.
    engine::Ref<engine::GameObject> card;
};

}  // namespace game

// The price of a defender and the turning of its range trigger's contacts into target choices of its
// behaviour (the choices themselves are in Targeting.h).
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"

namespace game {

class Defender final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<Defender>& type);

    int GetDefenderCost() const { return defenderCost; }

    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(const engine::TriggerExit2D& exit) override;

    int defenderCost = 100;
};

}  // namespace game

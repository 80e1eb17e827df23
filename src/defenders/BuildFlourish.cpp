/*
 * Scales the picture from startScale up to 1 over growSeconds, and spawns both effects at the
 * object's own x and y with z set to 0. Start decides whether there is any growth and sets the
 * first size, Update then advances growTimer until full size is reached, and OnDestroy takes the
 * price from the Defender on the same object.
 */
#include "defenders/BuildFlourish.h"

#include "defenders/Defender.h"
#include "level/FloatingEffect.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <string>

namespace game {

void BuildFlourish::Reflect(engine::TypeBuilder<BuildFlourish>& type) {
    type.Field("body", &BuildFlourish::body)
        .Field("growSeconds", &BuildFlourish::growSeconds)
        .Field("startScale", &BuildFlourish::startScale)
        .Field("dust", &BuildFlourish::dust)
        .Field("coinPopup", &BuildFlourish::coinPopup)
        .State("growTimer", &BuildFlourish::growTimer)
        .State("growing", &BuildFlourish::growing);
}

void BuildFlourish::Start() {
    // Zero or negative growSeconds means full size at once, and Update then never reaches its
    // division by growSeconds.
    growing = growSeconds > 0;
    growTimer = 0;
    SetBodyScale(growing ? startScale : 1);
    if (dust) {
        const engine::Vec3 where = Object().Position();
        GetScene().Instantiate(*dust.Get(), {where.x, where.y, 0}, 0);
    }
}

void BuildFlourish::Update() {
    if (!growing) {
        return;
    }
    growTimer += GetTime().DeltaTime();
    const float t = std::min(1.0F, growTimer / growSeconds);
    // Eases out: quick at first, settling into place.
    const float eased = 1 - (1 - t) * (1 - t);
    // With the defaults, 0.125 seconds in, t is 0.5, eased is 0.75 and the scale is 0.35 + 0.65 *
    // 0.75 = 0.8375.
    SetBodyScale(startScale + (1 - startScale) * eased);
    growing = t < 1;
}

void BuildFlourish::OnDestroy() {
    // Defenders leave play only by being sold; a scene load clearing the level is no sale.
    if (GetScene().IsClearing() || !HasStarted() || !coinPopup) {
        return;
    }
    const Defender* defender = Object().GetComponent<Defender>();
    if (defender == nullptr) {
        return;
    }
    const engine::Vec3 where = Object().Position();
    engine::GameObject& popup = GetScene().Instantiate(*coinPopup.Get(), {where.x, where.y, 0}, 0);
    if (auto* effect = popup.GetComponent<FloatingEffect>()) {
        // Integer division rounds the half down: a cost of 75 shows "+37".
        effect->SetLabel("+" + std::to_string(defender->GetDefenderCost() / 2));
    }
}

void BuildFlourish::SetBodyScale(float scale) const {
    if (engine::GameObject* picture = body.Get()) {
        picture->SetLocalScale({scale, scale, 1});
    }
}

}  // namespace game

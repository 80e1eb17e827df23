/*
 * Keeps a buy button's price label and colours in step with the player's coins. Set-up runs once,
 * from whichever of OnEnable and Start comes first, and stores the price and the authored colours.
 * From then on Update compares coins with price, and Look repaints only when the answer changes,
 * starting from the stored colours so that fading never builds up.
 */
#include "placement/BuyButton.h"

#include "defenders/Defender.h"
#include "level/UIEnvironment.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <string>

namespace game {

void BuyButton::Reflect(engine::TypeBuilder<BuyButton>& type) {
    type.Field("defender", &BuyButton::defender)
        .Field("priceLabel", &BuyButton::priceLabel)
        .Field("picture", &BuyButton::picture)
        .Field("shortColour", &BuyButton::shortColour)
        .Field("shortPriceColour", &BuyButton::shortPriceColour)
        .State("price", &BuyButton::price)
        .State("affordable", &BuyButton::affordable);
}

void BuyButton::Start() {
    SetUp();
}

void BuyButton::OnEnable() {
    SetUp();
}

void BuyButton::SetUp() {
    // The button may be wearing its faded look when it is shown again; reading the colours a
    // second time would store those as the authored ones.
    if (setUp) {
        Update();
        return;
    }
    setUp = true;
    hud = GetScene().FindFirst<UIEnvironment>();
    if (defender) {
        if (const auto* kind = defender->Root()->GetComponent<Defender>()) {
            price = kind->GetDefenderCost();
        }
    }
    if (engine::Text* label = priceLabel.Get()) {
        label->SetText(std::to_string(price));
        priceColour = label->colour;
    }
    if (const auto* face = Object().GetComponent<engine::Image>()) {
        faceColour = face->GetColour();
    }
    if (const engine::Image* shown = picture.Get()) {
        pictureColour = shown->GetColour();
    }
    Update();
}

void BuyButton::Update() {
    const UIEnvironment* display = hud.Get();
    // Having exactly the price is enough, as in UIManager's purchase check: 50 coins buy at 50, 49
    // do not. Without a head-up display the button looks affordable.
    Look(display == nullptr || display->GetCoinText() >= price);
}

void BuyButton::Look(bool canAfford) {
    // affordable starts out true, so looked is needed to let the first call through.
    if (looked && canAfford == affordable) {
        return;
    }
    looked = true;
    affordable = canAfford;
    if (auto* face = Object().GetComponent<engine::Image>()) {
        face->SetColour(canAfford ? faceColour : faceColour * shortColour);
    }
    if (engine::Image* shown = picture.Get()) {
        engine::Color faded = pictureColour;
        faded.a *= 0.45F;
        shown->SetColour(canAfford ? pictureColour : faded);
    }
    if (engine::Text* label = priceLabel.Get()) {
        label->colour = canAfford ? priceColour : shortPriceColour;
    }
}

}  // namespace game

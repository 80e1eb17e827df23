// A buy button of the build menu that tells what it sells: its price label shows the defender's price as
// the template states it, and the button looks disabled while the coins are short of it. What a press does
// is the placement cursor's, unchanged: a press without the coins still buys nothing.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class UIEnvironment;

class BuyButton final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<BuyButton>& type);

    void Start() override;
    void Update() override;

    bool LooksAffordable() const { return affordable; }

    // Authored with the build menu.
    engine::TemplateRef defender;
    engine::Ref<engine::Text> priceLabel;
    engine::Ref<engine::Image> picture;
    engine::Color shortColour = engine::Color::FromBytes(150, 150, 150, 255);
    // The price of what cannot be bought yet.
    engine::Color shortPriceColour = engine::Color::FromBytes(200, 50, 50, 255);

protected:
    // The build menu is hidden when the level starts: the button is set up as it is first shown, so its
    // first frame already shows the right price and look.
    void OnEnable() override;

private:
    void SetUp();
    void Look(bool canAfford);

    engine::Ref<UIEnvironment> hud;
    engine::Color faceColour;
    engine::Color pictureColour;
    engine::Color priceColour;
    int price = 0;
    bool affordable = true;
    bool looked = false;
    bool setUp = false;
};

}  // namespace game

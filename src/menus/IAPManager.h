// The donation screen: registers the three donation products with the purchase service, turns the
// three-position slider into a product and a localised amount label, starts the purchase and thanks
// the player in the current language once the service reports it. A donation unlocks nothing.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/services/PurchaseService.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

class IAPManager final : public engine::Component, public engine::PurchaseListener {
public:
    static constexpr const char* DONATE_TEXT_TAG = "DonateText";

    static void Reflect(engine::TypeBuilder<IAPManager>& type);

    // Buttons of the screen.
    void DonateButton();
    void DonateFiftyCentButton();
    void DonateOneDolarButton();
    void DonateTwoDolarButton();
    void RestorePurchases();

    bool IsInitialized() const;

    // The purchase service's answers.
    void OnInitialized(engine::StoreController& controller, engine::ExtensionProvider& extensions) override;
    void OnInitializeFailed(const std::string& reason) override;
    engine::PurchaseProcessingResult ProcessPurchase(const engine::PurchaseEvent& purchase) override;
    void OnPurchaseFailed(const engine::Product& product, const std::string& reason) override;

    // The connection belongs to the engine's purchase service; a program that makes a new engine (the
    // tests do) has to start it again.
    static void ResetStoreConnection();

    void Start() override;
    void Update() override;

    // Authored in the donation scene.
    engine::Ref<engine::Slider> paymentSlider;
    engine::Ref<engine::Text> amountText;

protected:
    void OnDestroy() override;

private:
    void InitializePurchasing();
    void BuyProductID(const std::string& productId);
    // The three products in slider order.
    std::array<const std::string*, 3> ProductIds() const;
    bool IsTurkish() const;

    // Shared by every donation screen of the run, so that coming back does not set the store up again.
    static engine::StoreController* m_StoreController;
    static engine::ExtensionProvider* m_StoreExtensionProvider;
    static std::uint64_t m_StoreServiceId;

    // Working state, with its creation defaults.
    std::string donateFiftyCent = "one_tl_donate";
    std::string donateOneDolar = "three_tl_donate";
    std::string donateTwoDolar = "five_tl_donate";
    engine::Ref<engine::Text> donateText;
};

}  // namespace game

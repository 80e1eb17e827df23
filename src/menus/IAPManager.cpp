/*
 * Lets the player buy one of three donations and thanks them afterwards. Start makes this screen
 * the store's listener and sets the store up if no live connection exists; OnInitialized then
 * keeps the controller in statics that later screens reuse. A button leads to BuyProductID, which
 * asks the controller to start the purchase, and the outcome comes back through the listener
 * methods. Slider position, kDonations and ProductIds share one order, so one index picks the
 * label, the product and the thanks.
 */
#include "menus/IAPManager.h"

#include "game/Localisation.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <array>
#include <cstddef>
#include <optional>

namespace game {

namespace {

struct DonationTexts {
    Bilingual amount;
    Bilingual thanks;
};

// By slider position. The English side names one dollar throughout: the prices are set in Turkish lira
// and the store converts them, as the screen's paragraph explains.
constexpr std::array<DonationTexts, 3> kDonations = {{
    {{"1$ DONATE", "1TL DESTEKLE"},
     {"Your support of 1 dolar has been executed. Thank you for your support.",
      "1 TL desteğiniz gerceklesti. Desteğin için çok teşekkür ederim."}},
    {{"1$ DONATE", "3TL DESTEKLE"},
     {"Your support of 1 dolar has been executed. Thank you for your support.",
      "3 TL desteğiniz gerceklesti. Desteğin için çok teşekkür ederim."}},
    {{"1$ DONATE", "5TL DESTEKLE"},
     {"Your support of 1 dolar has been executed. Thank you for your support :)",
      "5 TL desteğiniz gerceklesti. Desteğin için çok teşekkür ederim :)"}},
}};

constexpr const char* kUnknownPurchaseLine = "Satin alma basarisiz";

// The slider position 0, 1 or 2; any other value names no donation.
std::optional<std::size_t> SliderPosition(const engine::Slider& slider) {
    // Compares exactly, which works because small whole numbers are exact floats. 1.5 matches
    // nothing: the label keeps its text and DonateButton buys nothing.
    const float value = slider.Value();
    for (std::size_t position = 0; position < kDonations.size(); ++position) {
        if (value == static_cast<float>(position)) {
            return position;
        }
    }
    return std::nullopt;
}

}  // namespace

// The pointers are borrowed from the purchase service and are used only after IsInitialized has
// matched the id to the current service.
engine::StoreController* IAPManager::m_StoreController = nullptr;
engine::ExtensionProvider* IAPManager::m_StoreExtensionProvider = nullptr;
std::uint64_t IAPManager::m_StoreServiceId = 0;

void IAPManager::Reflect(engine::TypeBuilder<IAPManager>& type) {
    type.Field("paymentSlider", &IAPManager::paymentSlider)
        .Field("amountText", &IAPManager::amountText)
        .State("donateFiftyCent", &IAPManager::donateFiftyCent)
        .State("donateOneDolar", &IAPManager::donateOneDolar)
        .State("donateTwoDolar", &IAPManager::donateTwoDolar)
        .State("donateText", &IAPManager::donateText)
        .Op("DonateButton", &IAPManager::DonateButton)
        .Op("DonateFiftyCentButton", &IAPManager::DonateFiftyCentButton)
        .Op("DonateOneDolarButton", &IAPManager::DonateOneDolarButton)
        .Op("DonateTwoDolarButton", &IAPManager::DonateTwoDolarButton)
        .Op("RestorePurchases", &IAPManager::RestorePurchases);
}

// Clears all three together, so that IsInitialized fails and the next Start registers the products
// again.
void IAPManager::ResetStoreConnection() {
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
    m_StoreServiceId = 0;
}

void IAPManager::Start() {
    // The connection outlives the screen that made it: the answers to this screen's purchases must come
    // here, even when the store was set up by an earlier visit.
    GetEngine().Store().SetListener(this);
    if (!IsInitialized()) {
        InitializePurchasing();
    }
}

void IAPManager::OnDestroy() {
    engine::PurchaseService& store = GetEngine().Store();
    // A newer screen may already have registered itself; clearing the listener then would cut off
    // its answers.
    if (store.Listener() == static_cast<engine::PurchaseListener*>(this)) {
        store.SetListener(nullptr);
    }
}

void IAPManager::Update() {
    // Set in every frame, so the label follows both the slider and a change of language.
    if (const engine::Slider* slider = paymentSlider.Get()) {
        if (const std::optional<std::size_t> position = SliderPosition(*slider)) {
            if (engine::Text* label = amountText.Get()) {
                const DonationTexts& texts = kDonations[*position];
                label->SetText(texts.amount.In(!IsTurkish()));
            }
        }
    }
    // Found by tag in every frame, so a text that appears later is picked up; ProcessPurchase
    // writes to what the latest Update found.
    const engine::GameObject* thanksObject = GetScene().FindWithTag(DONATE_TEXT_TAG);
    donateText = thanksObject != nullptr ? thanksObject->GetComponent<engine::Text>() : nullptr;
}

void IAPManager::InitializePurchasing() {
    if (IsInitialized()) {
        return;
    }
    engine::PurchaseConfiguration configuration;
    // The ids registered here are the ones BuyProductID looks up and ProcessPurchase compares, so
    // all three must keep to the same members.
    configuration.AddProduct(donateFiftyCent, engine::ProductType::Consumable);
    configuration.AddProduct(donateOneDolar, engine::ProductType::Consumable);
    configuration.AddProduct(donateTwoDolar, engine::ProductType::Consumable);
    GetEngine().Store().Initialize(*this, configuration);
}

bool IAPManager::IsInitialized() const {
    // A controller of a service that is gone (an engine of an earlier run in this process) counts as none.
    return m_StoreController != nullptr && m_StoreExtensionProvider != nullptr &&
           m_StoreServiceId == GetEngine().Store().InstanceId();
}

void IAPManager::DonateButton() {
    const engine::Slider* slider = paymentSlider.Get();
    if (slider == nullptr) {
        return;
    }
    if (const std::optional<std::size_t> position = SliderPosition(*slider)) {
        // With the default ids, position 1 picks donateOneDolar, which holds three_tl_donate and
        // goes with the 3 TL label. The member names do not tell the amount.
        BuyProductID(*ProductIds()[*position]);
    }
}

void IAPManager::DonateFiftyCentButton() {
    BuyProductID(donateFiftyCent);
}

void IAPManager::DonateOneDolarButton() {
    BuyProductID(donateOneDolar);
}

void IAPManager::DonateTwoDolarButton() {
    BuyProductID(donateTwoDolar);
}

// Consumables leave nothing to restore.
void IAPManager::RestorePurchases() {}

// Ends silently without a connection, or when the store does not know the product or cannot sell
// it now. The connection is tested first because the controller may be null or belong to a service
// that is gone.
void IAPManager::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        return;
    }
    const engine::Product* product = m_StoreController->WithId(productId);
    if (product != nullptr && product->availableToPurchase) {
        m_StoreController->InitiatePurchase(*product);
    }
}

void IAPManager::OnInitialized(engine::StoreController& controller, engine::ExtensionProvider& extensions) {
    m_StoreController = &controller;
    m_StoreExtensionProvider = &extensions;
    // Ties the pointers to this service; a service with another id makes IsInitialized reject
    // them.
    m_StoreServiceId = GetEngine().Store().InstanceId();
}

// The screen stays usable and buys nothing; the next visit sets the store up again.
void IAPManager::OnInitializeFailed(const std::string& /*reason*/) {}

engine::PurchaseProcessingResult IAPManager::ProcessPurchase(const engine::PurchaseEvent& purchase) {
    const std::string& id = purchase.purchasedProduct.id;
    const std::array<const std::string*, 3> products = ProductIds();
    std::optional<std::size_t> matched;
    for (std::size_t position = 0; position < products.size() && !matched; ++position) {
        if (id == *products[position]) {
            matched = position;
        }
    }
    // An id that is none of the three is logged and still completed, with no thanks shown.
    if (!matched) {
        GetEngine().GetLog().Write(kUnknownPurchaseLine);
        return engine::PurchaseProcessingResult::Complete;
    }
    if (engine::Text* label = donateText.Get()) {
        const DonationTexts& texts = kDonations[*matched];
        label->SetText(texts.thanks.In(!IsTurkish()));
    }
    // Donations are consumed at once; the game keeps no record of them.
    return engine::PurchaseProcessingResult::Complete;
}

void IAPManager::OnPurchaseFailed(const engine::Product& /*product*/, const std::string& /*reason*/) {}

// Points at this object's own strings, so the result must not be kept beyond it. The order must
// stay that of kDonations.
std::array<const std::string*, 3> IAPManager::ProductIds() const {
    return {&donateFiftyCent, &donateOneDolar, &donateTwoDolar};
}

bool IAPManager::IsTurkish() const {
    // The qualifier is needed: inside the class, the plain name finds this member, which takes no
    // argument.
    return game::IsTurkish(GetEngine().GetPrefs());
}

}  // namespace game

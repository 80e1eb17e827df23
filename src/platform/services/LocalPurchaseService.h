// The store that ships with the game: consumable products, an initialisation answered a little later,
// and a confirm dialog over everything (drawn by LocalPurchaseView) in which the player accepts or
// cancels each purchase.
// The driver can make initialisation fail and purchases answer themselves. Answers always go to the
// listener of the moment; with none they are dropped.
#pragma once

#include "platform/core/Math.h"
#include "platform/services/PurchaseService.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class LocalPurchaseService : public PurchaseService {
public:
    static constexpr float kDefaultInitSeconds = 0.5F;

    explicit LocalPurchaseService(float initSeconds = kDefaultInitSeconds);

    void Initialize(PurchaseListener& listener, const PurchaseConfiguration& configuration) override;
    void SetListener(PurchaseListener* listener) override { listener_ = listener; }
    PurchaseListener* Listener() const override { return listener_; }

    bool HandleTouch(const Input& input) override;
    void Update(float realDeltaTime) override;

    // The driver's control; an unset value leaves that setting as it is. ready=false makes the next
    // initialisation (and one already under way) fail. A set confirm answers every later purchase on the
    // next Update without the dialog: true confirms, false fails it as cancelled.
    void SetPolicy(std::optional<bool> ready, std::optional<bool> confirm);

    bool IsReady() const { return ready_; }
    bool Initializing() const { return initializing_; }
    // Every product id a purchase was started for, in order, including those that failed.
    const std::vector<std::string>& Requested() const { return requested_; }
    StoreController& Controller() { return controller_; }
    ExtensionProvider& Extensions() { return extensions_; }

    bool DialogOpen() const { return dialog_.has_value(); }
    // Only valid while the dialog is open.
    const Product& DialogProduct() const { return *dialog_; }
    Rect DialogPanel() const;
    Rect ConfirmButton() const;
    Rect CancelButton() const;
    // The price shown for a product: the donation sizes by id, the id itself for anything else.
    static std::string PriceText(const std::string& productId);

private:
    class LocalStoreController : public StoreController {
    public:
        explicit LocalStoreController(LocalPurchaseService& service) : service_(service) {}
        const std::vector<Product>& Products() const override { return products_; }
        const Product* WithId(const std::string& id) const override;
        void InitiatePurchase(const Product& product) override { service_.Purchase(product); }
        void SetProducts(std::vector<Product> products) { products_ = std::move(products); }

    private:
        LocalPurchaseService& service_;
        std::vector<Product> products_;
    };

    class LocalExtensionProvider : public ExtensionProvider {};

    struct AutomaticAnswer {
        Product product;
        bool confirmed = false;
    };

    void Purchase(const Product& product);
    // By value: the listener may register new products while it is answered.
    void Fail(const Product& product, const std::string& reason);
    void Deliver(Product product);

    float initSeconds_;
    LocalStoreController controller_{*this};
    LocalExtensionProvider extensions_;
    PurchaseListener* listener_ = nullptr;
    std::optional<bool> policyReady_;
    std::optional<bool> policyConfirm_;
    bool initializing_ = false;
    double initElapsed_ = 0;
    bool ready_ = false;
    std::vector<std::string> requested_;
    std::optional<Product> dialog_;
    std::optional<AutomaticAnswer> automatic_;
};

}  // namespace engine

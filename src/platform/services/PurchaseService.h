// The in-app purchase service: products registered by identifier (consumable), initialisation answered
// by OnInitialized or OnInitializeFailed, purchases answered by ProcessPurchase or OnPurchaseFailed.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Input;

enum class ProductType { Consumable, NonConsumable, Subscription };

struct Product {
    std::string id;
    ProductType type = ProductType::Consumable;
    bool availableToPurchase = true;
};

class StoreController {
public:
    virtual ~StoreController() = default;
    virtual const std::vector<Product>& Products() const = 0;
    virtual const Product* WithId(const std::string& id) const = 0;
    virtual void InitiatePurchase(const Product& product) = 0;
};

class ExtensionProvider {
public:
    virtual ~ExtensionProvider() = default;
};

enum class PurchaseProcessingResult { Complete, Pending };

struct PurchaseEvent {
    Product purchasedProduct;
};

class PurchaseListener {
public:
    virtual ~PurchaseListener() = default;
    virtual void OnInitialized(StoreController& controller, ExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(const std::string& reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) = 0;
    virtual void OnPurchaseFailed(const Product& product, const std::string& reason) = 0;
};

// The products to register, built on the service's standard purchasing module.
struct PurchaseConfiguration {
    std::vector<Product> products;
    void AddProduct(const std::string& id, ProductType type) { products.push_back({id, type, true}); }
};

class PurchaseService {
public:
    PurchaseService() : instanceId_(NextInstanceId()) {}
    PurchaseService(const PurchaseService&) = delete;
    PurchaseService& operator=(const PurchaseService&) = delete;
    PurchaseService(PurchaseService&&) = delete;
    PurchaseService& operator=(PurchaseService&&) = delete;
    virtual ~PurchaseService() = default;

    // Unique to this service object for the whole run: a controller remembered beyond one engine's
    // life (class-wide) can tell whether it still belongs to the service in use.
    std::uint64_t InstanceId() const { return instanceId_; }

    virtual void Initialize(PurchaseListener& listener, const PurchaseConfiguration& configuration) = 0;
    // Later answers go to this listener (a new screen's component takes over from the old one).
    virtual void SetListener(PurchaseListener* listener) = 0;
    virtual PurchaseListener* Listener() const = 0;

    // Engine side, every frame: the service may take the touch (a confirm dialog of its own on top).
    virtual bool HandleTouch(const Input& /*input*/) { return false; }
    virtual void Update(float /*realDeltaTime*/) {}

private:
    static std::uint64_t NextInstanceId() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }
    std::uint64_t instanceId_;
};

}  // namespace engine

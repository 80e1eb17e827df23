// The game's own store: delayed initialisation, the purchase checks a real store makes, and the confirm
// dialog that stands in for the platform's payment sheet.
#include "platform/services/LocalPurchaseService.h"

#include "platform/input/Input.h"
#include "platform/services/LocalScreen.h"

namespace engine {

namespace {

constexpr float kPanelWidth = 880;
constexpr float kPanelHeight = 640;
constexpr float kButtonWidth = 340;
constexpr float kButtonHeight = 140;
constexpr float kButtonGap = 60;

}  // namespace

// Searches in registration order, so the first product wins if an id was added twice. The pointer
// leads into products_ and holds only until SetProducts replaces the list, so code that keeps a
// product across frames copies it.
const Product* LocalPurchaseService::LocalStoreController::WithId(const std::string& id) const {
    for (const Product& product : products_) {
        if (product.id == id) {
            return &product;
        }
    }
    return nullptr;
}

LocalPurchaseService::LocalPurchaseService(float initSeconds) : initSeconds_(initSeconds) {}

// Keeps only the listener's address and starts the clock. The answer comes from a later Update,
// even when initSeconds_ is zero, so the caller is never called back from inside this method.
void LocalPurchaseService::Initialize(PurchaseListener& listener,
                                      const PurchaseConfiguration& configuration) {
    listener_ = &listener;
    controller_.SetProducts(configuration.products);
    // Setting up again takes the store down until the new answer, as a real store would.
    ready_ = false;
    initializing_ = true;
    initElapsed_ = 0;
}

// Once a setting has a value, passing an unset one cannot clear it. It can only be switched
// between true and false.
void LocalPurchaseService::SetPolicy(std::optional<bool> ready, std::optional<bool> confirm) {
    if (ready) {
        policyReady_ = ready;
    }
    if (confirm) {
        policyConfirm_ = confirm;
    }
}

// Only the first touch counts, and it decides where it ends, not where it began: a finger that
// slides onto a button and lifts there presses it. An end outside both buttons leaves the dialog
// open.
bool LocalPurchaseService::HandleTouch(const Input& input) {
    if (!dialog_ || input.TouchCount() == 0) {
        return false;
    }
    const Touch& touch = input.GetTouch(0);
    if (touch.phase == TouchPhase::Ended) {
        // A copy, because the reset below destroys the product held in dialog_ before the listener
        // is told about it.
        const Product product = *dialog_;
        // Closed before answering, so that the listener may start the next purchase from its callback.
        if (ConfirmButton().Contains(touch.position)) {
            dialog_.reset();
            Deliver(product);
        } else if (CancelButton().Contains(touch.position)) {
            dialog_.reset();
            Fail(product, "UserCancelled");
        }
    }
    // The dialog is modal: the scene below gets no part of any touch while it is open.
    return true;
}

// Settles the initialisation first and the automatic answer second. A purchase started inside
// OnInitialized under a confirm policy is therefore answered in this same call.
void LocalPurchaseService::Update(float realDeltaTime) {
    if (initializing_) {
        initElapsed_ += realDeltaTime;
        // Frame times add up with rounding error; an answer due within a microsecond counts as due.
        if (initElapsed_ + 1e-6 >= initSeconds_) {
            // Cleared before the callback: a listener that calls Initialize again from its answer
            // starts a new wait, which a later reset would wipe out.
            initializing_ = false;
            // With no policy set, initialisation succeeds. The policy is read when the wait ends,
            // which is why a change made during the wait still counts.
            if (policyReady_.value_or(true)) {
                ready_ = true;
                if (listener_ != nullptr) {
                    listener_->OnInitialized(controller_, extensions_);
                }
            } else if (listener_ != nullptr) {
                listener_->OnInitializeFailed("PurchasingUnavailable");
            }
        }
    }
    if (automatic_) {
        // Copied and cleared first, so a purchase started from the callback is not refused as
        // pending. Its own automatic answer then waits for the next Update.
        const AutomaticAnswer answer = *automatic_;
        automatic_.reset();
        if (answer.confirmed) {
            Deliver(answer.product);
        } else {
            Fail(answer.product, "UserCancelled");
        }
    }
}

Rect LocalPurchaseService::DialogPanel() const {
    return {(kScreenWidth - kPanelWidth) / 2, (kScreenHeight - kPanelHeight) / 2, kPanelWidth, kPanelHeight};
}

// Centres the pair of buttons with the gap between them: (880 - 2 * 340 - 60) / 2 puts Confirm 70
// units inside the panel's left edge. Its top is 640 - 60 - 140 = 440 units below the panel's top.
Rect LocalPurchaseService::ConfirmButton() const {
    const Rect panel = DialogPanel();
    const float left = panel.x + (panel.width - 2 * kButtonWidth - kButtonGap) / 2;
    return {left, panel.YMax() - 60 - kButtonHeight, kButtonWidth, kButtonHeight};
}

// Placed from ConfirmButton, so moving that one moves both. Cancel starts 70 + 340 + 60 = 470
// units into the panel and ends 70 short of its right edge.
Rect LocalPurchaseService::CancelButton() const {
    const Rect confirm = ConfirmButton();
    return {confirm.XMax() + kButtonGap, confirm.y, kButtonWidth, kButtonHeight};
}

std::string LocalPurchaseService::PriceText(const std::string& productId) {
    if (productId == "one_tl_donate") {
        return "1 TL";
    }
    if (productId == "three_tl_donate") {
        return "3 TL";
    }
    if (productId == "five_tl_donate") {
        return "5 TL";
    }
    return productId;
}

// Runs the checks in a fixed order and the first that fails names the reason. A refusal reaches
// the listener before this call returns, while an accepted purchase is answered later, by
// HandleTouch or Update.
void LocalPurchaseService::Purchase(const Product& product) {
    requested_.push_back(product.id);
    if (!ready_) {
        Fail(product, "PurchasingUnavailable");
        return;
    }
    // One purchase at a time: an open dialog or an unanswered automatic purchase blocks the next
    // one and stays untouched itself.
    if (dialog_ || automatic_) {
        Fail(product, "ExistingPurchasePending");
        return;
    }
    // The registered product decides, not the caller's copy, whose availability flag may be out of
    // date. For an unknown id the caller's product is all there is to report.
    const Product* registered = controller_.WithId(product.id);
    if (registered == nullptr || !registered->availableToPurchase) {
        Fail(registered != nullptr ? *registered : product, "ProductUnavailable");
        return;
    }
    if (policyConfirm_) {
        automatic_ = AutomaticAnswer{*registered, *policyConfirm_};
        return;
    }
    // Held as a copy, so registering a new product list does not disturb an open dialog.
    dialog_ = *registered;
}

void LocalPurchaseService::Fail(const Product& product, const std::string& reason) {
    if (listener_ != nullptr) {
        listener_->OnPurchaseFailed(product, reason);
    }
}

void LocalPurchaseService::Deliver(Product product) {
    if (listener_ != nullptr) {
        // The local store keeps no transaction history, so a Pending answer is not delivered again.
        listener_->ProcessPurchase(PurchaseEvent{std::move(product)});
    }
}

}  // namespace engine

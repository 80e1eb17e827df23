// The local store: initialisation, the confirm dialog answered by touch, the driver's automatic answers,
// and the purchases a real store refuses.
#include "platform/input/Input.h"
#include "platform/render/RenderList.h"
#include "platform/services/LocalPurchaseService.h"
#include "platform/services/LocalPurchaseView.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::LocalPurchaseService;
using engine::Product;
using engine::TouchPhase;
using engine::Vec2;

// Writes every answer as one line: "initialized", "init failed: R", "purchased: ID", "failed: ID R".
class RecordingListener : public engine::PurchaseListener {
public:
    // Keeps the controller's address so a test can look products up after the answer. It is set
    // only on success, so it stays null when initialisation fails.
    void OnInitialized(engine::StoreController& controller,
                       engine::ExtensionProvider& /*extensions*/) override {
        answers.push_back("initialized");
        this->controller = &controller;
    }
    void OnInitializeFailed(const std::string& reason) override {
        answers.push_back("init failed: " + reason);
    }
    engine::PurchaseProcessingResult ProcessPurchase(const engine::PurchaseEvent& purchase) override {
        answers.push_back("purchased: " + purchase.purchasedProduct.id);
        return engine::PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const Product& product, const std::string& reason) override {
        answers.push_back("failed: " + product.id + " " + reason);
    }

    // Hands over the recorded lines and leaves the list empty, so an expectation sees only what
    // arrived since the previous Take. Tests that expect silence look at answers directly.
    std::vector<std::string> Take() { return std::exchange(answers, {}); }

    std::vector<std::string> answers;
    engine::StoreController* controller = nullptr;
};

class LocalPurchaseServiceTest : public ::testing::Test {
protected:
    // Plays the time as 60 Hz updates rather than one big step. The last frame may run past the
    // requested time by up to about 0.017 s, so tests keep well away from the exact moment of an
    // answer.
    void Advance(float seconds) {
        constexpr float kFrame = 1.0F / 60.0F;
        for (float passed = 0; passed < seconds; passed += kFrame) {
            store.Update(kFrame);
        }
    }

    // Only starts the initialisation; the answer comes during later updates. The listener is
    // passed along here, so purchases made before this call have nobody to answer to.
    void Initialize() {
        engine::PurchaseConfiguration configuration;
        configuration.AddProduct("one_tl_donate", engine::ProductType::Consumable);
        configuration.AddProduct("three_tl_donate", engine::ProductType::Consumable);
        configuration.AddProduct("five_tl_donate", engine::ProductType::Consumable);
        // Added directly to the list because this entry needs its third field false, which makes a
        // purchase of it fail with ProductUnavailable although its id is known.
        configuration.products.push_back({"sold_out", engine::ProductType::Consumable, false});
        store.Initialize(listener, configuration);
    }

    // Initialised and answered, with the answer taken.
    void Ready() {
        Initialize();
        Advance(0.6F);
        // A failed ASSERT leaves only this helper, not the test that called it. Taking the answer
        // here lets each test start from an empty list.
        ASSERT_EQ(listener.Take(), (std::vector<std::string>{"initialized"}));
    }

    // Builds the product from the id alone instead of looking it up, so tests can also ask for ids
    // that were never configured.
    void Buy(const std::string& id) {
        store.Controller().InitiatePurchase({id, engine::ProductType::Consumable});
    }

    // Passes one touch through a new input frame and returns whether the store took it. A full tap
    // needs two calls, Began and then Ended.
    bool Touch(TouchPhase phase, Vec2 position) {
        input.SetTouch(phase, position);
        input.BeginFrame();
        return store.HandleTouch(input);
    }

    static Vec2 Centre(const engine::Rect& rect) {
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }

    // The fixture is built anew for every test, so policy, listener and the list of requests never
    // carry over.
    LocalPurchaseService store;
    RecordingListener listener;
    engine::Input input;
};

// Silence after 0.4 s and an answer by 0.6 s place the delay between the two. The further second
// shows that the answer comes once only.
TEST_F(LocalPurchaseServiceTest, AnswersTheInitialisationAfterItsDelay) {
    Initialize();
    Advance(0.4F);
    EXPECT_TRUE(listener.answers.empty());
    EXPECT_FALSE(store.IsReady());
    Advance(0.2F);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"initialized"}));
    EXPECT_TRUE(store.IsReady());
    ASSERT_NE(listener.controller, nullptr);
    EXPECT_EQ(listener.controller->Products().size(), 4U);
    EXPECT_NE(listener.controller->WithId("three_tl_donate"), nullptr);
    EXPECT_EQ(listener.controller->WithId("ten_tl_donate"), nullptr);
    Advance(1);
    EXPECT_TRUE(listener.answers.empty());
}

// The policy counts when the answer falls due, not when Initialize is called: in the second half
// the store turns unavailable 0.2 s into the wait and the answer is still a failure.
TEST_F(LocalPurchaseServiceTest, AFailingStoreFailsTheNextAndThePendingInitialisation) {
    store.SetPolicy(false, std::nullopt);
    Initialize();
    Advance(0.6F);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"init failed: PurchasingUnavailable"}));
    EXPECT_FALSE(store.IsReady());

    store.SetPolicy(true, std::nullopt);
    Initialize();
    Advance(0.2F);
    store.SetPolicy(false, std::nullopt);
    Advance(0.4F);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"init failed: PurchasingUnavailable"}));
}

TEST_F(LocalPurchaseServiceTest, TheDialogTakesEveryTouchAndConfirmBuys) {
    Ready();
    Buy("three_tl_donate");
    ASSERT_TRUE(store.DialogOpen());
    EXPECT_EQ(store.DialogProduct().id, "three_tl_donate");

    EXPECT_TRUE(Touch(TouchPhase::Began, {10, 10}));
    EXPECT_TRUE(Touch(TouchPhase::Ended, {10, 10}));
    EXPECT_TRUE(store.DialogOpen()) << "a touch beside the buttons answers nothing";

    EXPECT_TRUE(Touch(TouchPhase::Began, Centre(store.ConfirmButton())));
    // Pressing Confirm buys nothing yet; the purchase is answered when the touch ends on the
    // button.
    EXPECT_TRUE(listener.answers.empty());
    EXPECT_TRUE(Touch(TouchPhase::Ended, Centre(store.ConfirmButton())));
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"purchased: three_tl_donate"}));
    EXPECT_FALSE(store.DialogOpen());
    // With the dialog closed the same spot is no longer taken, so the touch is left for whatever
    // lies beneath.
    EXPECT_FALSE(Touch(TouchPhase::Began, Centre(store.ConfirmButton())));
    EXPECT_EQ(store.Requested(), (std::vector<std::string>{"three_tl_donate"}));
}

TEST_F(LocalPurchaseServiceTest, CancelInTheDialogFailsThePurchase) {
    Ready();
    Buy("one_tl_donate");
    // The end of a touch on the button is enough, without a Began before it.
    Touch(TouchPhase::Ended, Centre(store.CancelButton()));
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"failed: one_tl_donate UserCancelled"}));
    EXPECT_FALSE(store.DialogOpen());
}

struct AutomaticCase {
    const char* name;
    bool confirm;
    // The whole line RecordingListener is expected to write, prefix and reason included.
    std::string answer;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const AutomaticCase& c, std::ostream* out) {
    *out << c.name;
}

class LocalPurchaseServiceAutomaticTest : public LocalPurchaseServiceTest,
                                          public ::testing::WithParamInterface<AutomaticCase> {};

// The answer must not come from inside InitiatePurchase: the list is still empty after Buy, filled
// by the first update, and not filled again by the second.
TEST_P(LocalPurchaseServiceAutomaticTest, AnswersOnTheNextUpdateWithoutTheDialog) {
    Ready();
    store.SetPolicy(std::nullopt, GetParam().confirm);
    Buy("five_tl_donate");
    EXPECT_FALSE(store.DialogOpen());
    EXPECT_TRUE(listener.answers.empty());
    store.Update(0.016F);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{GetParam().answer}));
    store.Update(0.016F);
    EXPECT_TRUE(listener.answers.empty());
}

// The generator makes the case name the suffix of the test name, so names must be unique and free
// of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Policies, LocalPurchaseServiceAutomaticTest,
    ::testing::Values(AutomaticCase{"Confirm", true, "purchased: five_tl_donate"},
                      AutomaticCase{"Fail", false, "failed: five_tl_donate UserCancelled"}),
    [](const ::testing::TestParamInfo<AutomaticCase>& info) { return std::string(info.param.name); });

// Refusals arrive during the call to Buy itself, with no update in between, and open no dialog.
TEST_F(LocalPurchaseServiceTest, RefusesAtOnceWhatARealStoreRefuses) {
    Buy("one_tl_donate");
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{}))
        << "before Initialize there is no listener to answer";

    Initialize();
    // No time has passed since Initialize, so the store is not ready and refuses.
    Buy("one_tl_donate");
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"failed: one_tl_donate PurchasingUnavailable"}));
    Advance(0.6F);
    listener.Take();

    Buy("ten_tl_donate");
    // An unknown id and a known but unavailable product get the same reason.
    Buy("sold_out");
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"failed: ten_tl_donate ProductUnavailable",
                                                         "failed: sold_out ProductUnavailable"}));
    EXPECT_FALSE(store.DialogOpen());

    Buy("one_tl_donate");
    // The first purchase still waits in its dialog; the second is refused and leaves that dialog
    // unchanged.
    Buy("five_tl_donate");
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"failed: five_tl_donate ExistingPurchasePending"}));
    ASSERT_TRUE(store.DialogOpen());
    EXPECT_EQ(store.DialogProduct().id, "one_tl_donate");

    // Every request is listed in call order, refused ones too, even the one made before
    // Initialize.
    EXPECT_EQ(store.Requested(), (std::vector<std::string>{"one_tl_donate", "one_tl_donate", "ten_tl_donate",
                                                           "sold_out", "one_tl_donate", "five_tl_donate"}));
}

// A purchase counts as pending without a dialog as well, until the update that answers it.
TEST_F(LocalPurchaseServiceTest, AnAutomaticAnswerStillPendingBlocksTheNextPurchase) {
    Ready();
    store.SetPolicy(std::nullopt, true);
    Buy("one_tl_donate");
    Buy("three_tl_donate");
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"failed: three_tl_donate ExistingPurchasePending"}));
    store.Update(0.016F);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"purchased: one_tl_donate"}));
}

// The listener is looked up when the answer is given, not when the purchase starts, so one
// replaced while the dialog is open hears nothing.
TEST_F(LocalPurchaseServiceTest, AnswersGoToTheListenerOfTheMoment) {
    Ready();
    Buy("one_tl_donate");
    RecordingListener next;
    store.SetListener(&next);
    Touch(TouchPhase::Ended, Centre(store.ConfirmButton()));
    EXPECT_TRUE(listener.answers.empty());
    EXPECT_EQ(next.Take(), (std::vector<std::string>{"purchased: one_tl_donate"}));

    store.SetListener(nullptr);
    EXPECT_EQ(store.Listener(), nullptr);
    Buy("three_tl_donate");
    Touch(TouchPhase::Ended, Centre(store.CancelButton()));
    EXPECT_FALSE(store.DialogOpen()) << "the answer is dropped, the dialog still closes";
}

// A listener that buys again from inside its answer must find the first dialog already closed.
class RebuyingListener : public RecordingListener {
public:
    engine::PurchaseProcessingResult ProcessPurchase(const engine::PurchaseEvent& purchase) override {
        RecordingListener::ProcessPurchase(purchase);
        // The id check ends the chain: the answer for three_tl_donate would not buy again.
        if (store != nullptr && purchase.purchasedProduct.id == "one_tl_donate") {
            store->Controller().InitiatePurchase({"three_tl_donate", engine::ProductType::Consumable});
        }
        return engine::PurchaseProcessingResult::Complete;
    }
    LocalPurchaseService* store = nullptr;
};

TEST_F(LocalPurchaseServiceTest, AListenerMayBuyAgainFromItsAnswer) {
    Ready();
    RebuyingListener rebuying;
    rebuying.store = &store;
    store.SetListener(&rebuying);
    Buy("one_tl_donate");
    Touch(TouchPhase::Ended, Centre(store.ConfirmButton()));
    EXPECT_EQ(rebuying.Take(), (std::vector<std::string>{"purchased: one_tl_donate"}));
    // Had the first purchase still been pending during its answer, the second would have been
    // refused with ExistingPurchasePending and no dialog would be open here.
    ASSERT_TRUE(store.DialogOpen());
    EXPECT_EQ(store.DialogProduct().id, "three_tl_donate");
}

// Looks for a text item equal to the whole string, so "5" would not match "5 TL".
bool HasText(const engine::RenderList& list, const std::string& text) {
    for (const auto& item : list.Items()) {
        if (item.kind == engine::DrawItem::Kind::Text && item.text.text == text) {
            return true;
        }
    }
    return false;
}

TEST_F(LocalPurchaseServiceTest, TheDialogShowsTheProductPriceAndBothButtons) {
    engine::RenderList list;
    // With no dialog open the view adds nothing, which lets the same list be used again below.
    engine::LocalPurchaseView(store).Draw(list);
    EXPECT_TRUE(list.Items().empty());

    Ready();
    Buy("five_tl_donate");
    engine::LocalPurchaseView(store).Draw(list);
    EXPECT_TRUE(HasText(list, "five_tl_donate"));
    EXPECT_TRUE(HasText(list, "5 TL"));
    EXPECT_TRUE(HasText(list, "Confirm"));
    EXPECT_TRUE(HasText(list, "Cancel"));
    EXPECT_EQ(LocalPurchaseService::PriceText("one_tl_donate"), "1 TL");
    EXPECT_EQ(LocalPurchaseService::PriceText("three_tl_donate"), "3 TL");
    // An id without a known price comes back unchanged.
    EXPECT_EQ(LocalPurchaseService::PriceText("gift"), "gift");
}

}  // namespace

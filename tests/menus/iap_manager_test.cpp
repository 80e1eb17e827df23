// The donation screen against the local store: the slider's product and localised amount label, the
// thank-you in the stored language, readiness, the confirm dialog, unknown products, and the store
// connection kept across visits of the screen.
#include "support/TestSupport.h"

#include "menus/IAPManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/LocalPurchaseService.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::Step;

// The English thanks name one dollar whatever was given. The two texts differ only in their
// ending, and the second belongs to the largest product, five_tl_donate.
const std::string kThanksEnglish = "Your support of 1 dolar has been executed. Thank you for your support.";
const std::string kThanksEnglishLast =
    "Your support of 1 dolar has been executed. Thank you for your support :)";

class DonateScreen : public ::testing::Test {
protected:
    // The store connection outlives a single screen, and so also a single test. Resetting it on
    // both sides keeps one test's ready or failed store from reaching the next.
    void SetUp() override {
        game::IAPManager::ResetStoreConnection();
        engine = testsupport::MakeEngine();
    }
    void TearDown() override {
        // The engine goes first, so that no screen is left to use the connection when it is reset.
        engine.reset();
        game::IAPManager::ResetStoreConnection();
    }

    // The frame after loading lets the screen start, which is when it asks the store to set itself
    // up. Stored language and set-up policy must therefore be in place before this call.
    void Enter() {
        ASSERT_TRUE(engine->GetSceneManager().LoadNow("DonateScreen"));
        Step(*engine, 1);
    }
    // Loading another scene removes the manager, so a reference obtained from Manager() must not
    // be kept across this call.
    void Leave() {
        ASSERT_TRUE(engine->GetSceneManager().LoadNow("DonateElsewhere"));
        Step(*engine, 1);
    }
    // The local store answers its set-up half a second after it was asked.
    void WaitForStore() { Step(*engine, 40); }

    engine::LocalPurchaseService& Store() {
        // The cast to a reference throws if the engine runs another kind of store, so a wrong
        // set-up shows at once instead of as a null pointer later.
        return dynamic_cast<engine::LocalPurchaseService&>(engine->Store());
    }
    game::IAPManager& Manager() { return testsupport::Get<game::IAPManager>(*engine, "Donations"); }
    // DonateButton() works with the new value straight away, while tests that read the amount
    // label run a frame first so that it can follow.
    void SetSlider(float value) {
        testsupport::Get<engine::Slider>(*engine, "Canvas/Slider").SetValue(value);
    }
    std::string Label(const std::string& name) {
        return testsupport::Get<engine::Text>(*engine, "Canvas/" + name).GetText();
    }
    std::vector<std::string> Requested() { return Store().Requested(); }

    std::unique_ptr<engine::Engine> engine;
};

struct DonationCase {
    const char* storedLanguage;
    float slider;
    const char* amountLabel;
    const char* product;
    std::string thanks;
};

void PrintTo(const DonationCase& row, std::ostream* out) {
    *out << "stored language \"" << row.storedLanguage << "\", slider " << row.slider;
}

class DonateByLanguage : public DonateScreen, public ::testing::WithParamInterface<DonationCase> {};

TEST_P(DonateByLanguage, SliderNamesTheAmountAndTheDonationIsThanked) {
    const DonationCase& row = GetParam();
    // An empty entry leaves the key absent instead of storing an empty text, so the first row
    // covers a player who has never chosen a language.
    if (row.storedLanguage[0] != '\0') {
        engine->GetPrefs().SetString("LanguageKey", row.storedLanguage);
    }
    Enter();
    WaitForStore();
    SetSlider(row.slider);
    Step(*engine, 1);
    EXPECT_EQ(Label("Amount"), row.amountLabel);

    // The first value decides the answer to the set-up and the second the answer to a purchase;
    // nullopt leaves that part as it is. With true, the purchase is confirmed without the player's
    // dialog.
    Store().SetPolicy(std::nullopt, true);
    Manager().DonateButton();
    EXPECT_EQ(Requested(), std::vector<std::string>{row.product});
    Step(*engine, 1);

    EXPECT_EQ(Label("Thanks"), row.thanks);
    // This label stands for the unrelated texts of the screen; it shows that the thanks are
    // written to the one intended label only.
    EXPECT_EQ(Label("Other"), "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    SliderPositions, DonateByLanguage,
    ::testing::Values(DonationCase{"", 0, "1$ DONATE", "one_tl_donate", kThanksEnglish},
                      DonationCase{"LanguageEnglish", 1, "1$ DONATE", "three_tl_donate", kThanksEnglish},
                      DonationCase{"LanguageEnglish", 2, "1$ DONATE", "five_tl_donate", kThanksEnglishLast},
                      DonationCase{"LanguageTurkish", 0, "1TL DESTEKLE", "one_tl_donate",
                                   "1 TL desteğiniz gerceklesti. Desteğin için çok teşekkür ederim."},
                      DonationCase{"LanguageTurkish", 1, "3TL DESTEKLE", "three_tl_donate",
                                   "3 TL desteğiniz gerceklesti. Desteğin için çok teşekkür ederim."},
                      DonationCase{"LanguageTurkish", 2, "5TL DESTEKLE", "five_tl_donate",
                                   "5 TL desteğiniz gerceklesti. Desteğin için çok teşekkür ederim :)"},
                      // Only the exact stored value means Turkish here.
                      DonationCase{"Turkish", 2, "1$ DONATE", "five_tl_donate", kThanksEnglishLast}),
    [](const ::testing::TestParamInfo<DonationCase>& info) {
        const std::string language =
            info.param.storedLanguage[0] == '\0' ? "Unset" : info.param.storedLanguage;
        // The position is part of the name because a language occurs in several rows, giving names
        // such as "LanguageTurkishSlider2". Two rows with equal language and slider would clash.
        return language + "Slider" + std::to_string(static_cast<int>(info.param.slider));
    });

TEST_F(DonateScreen, ThePlayerConfirmsOrCancelsInTheStoresDialog) {
    engine->GetPrefs().SetString("LanguageKey", "LanguageTurkish");
    Enter();
    WaitForStore();
    SetSlider(1);

    Manager().DonateButton();
    ASSERT_TRUE(Store().DialogOpen());
    EXPECT_EQ(Store().DialogProduct().id, "three_tl_donate");
    const engine::Rect cancel = Store().CancelButton();
    // The tap lands in the middle of the button's rectangle, x + width / 2 and y + height / 2, and
    // so takes the same way as a player's finger.
    testsupport::Tap(*engine, {cancel.x + cancel.width / 2, cancel.y + cancel.height / 2});
    EXPECT_FALSE(Store().DialogOpen());
    EXPECT_EQ(Label("Thanks"), "");

    Manager().DonateButton();
    // The rectangle is read again after the second dialog has opened, rather than derived from the
    // first one.
    const engine::Rect confirm = Store().ConfirmButton();
    testsupport::Tap(*engine, {confirm.x + confirm.width / 2, confirm.y + confirm.height / 2});
    EXPECT_EQ(Label("Thanks"), "3 TL desteğiniz gerceklesti. Desteğin için çok teşekkür ederim.");
}

TEST_F(DonateScreen, DonatingBeforeTheStoreIsReadyDoesNothingAndWorksAfterwards) {
    Enter();
    // Enter() runs a single frame, less than the store needs to answer, so the donations below
    // meet a store that is still setting up.
    ASSERT_TRUE(Store().Initializing());
    SetSlider(2);
    Manager().DonateButton();
    Manager().DonateTwoDolarButton();
    EXPECT_TRUE(Requested().empty());
    EXPECT_FALSE(Manager().IsInitialized());

    WaitForStore();
    ASSERT_TRUE(Manager().IsInitialized());
    Manager().DonateButton();
    // The list holds one entry, so the two early presses were dropped and not queued up to be
    // bought once the store became ready.
    EXPECT_EQ(Requested(), std::vector<std::string>{"five_tl_donate"});
    EXPECT_TRUE(Store().DialogOpen());
}

TEST_F(DonateScreen, FixedAmountButtonsBuyTheirOwnProducts) {
    Enter();
    WaitForStore();
    Store().SetPolicy(std::nullopt, true);
    // The slider stands on the largest amount on purpose. A fixed button that followed it would
    // ask for five_tl_donate each time, and the list below would show it.
    SetSlider(2);

    Manager().DonateFiftyCentButton();
    Step(*engine, 1);
    Manager().DonateOneDolarButton();
    Step(*engine, 1);
    Manager().DonateTwoDolarButton();
    Step(*engine, 1);
    // Restoring must add no request of its own, so the list below ends after the three purchases
    // and the thanks are still those of the last one.
    Manager().RestorePurchases();
    Step(*engine, 1);

    EXPECT_EQ(Requested(), (std::vector<std::string>{"one_tl_donate", "three_tl_donate", "five_tl_donate"}));
    EXPECT_EQ(Label("Thanks"), kThanksEnglishLast);
}

TEST_F(DonateScreen, ASliderValueOutsideTheThreePositionsLabelsAndBuysNothing) {
    Enter();
    WaitForStore();
    auto& slider = testsupport::Get<engine::Slider>(*engine, "Canvas/Slider");
    // The range is widened before the value is set, so that 3 lies within it and a fourth position
    // can be reached at all.
    slider.maxValue = 3;
    slider.SetValue(3);
    // A text that no language uses replaces the label, so an unchanged "amount" after the frame
    // proves that nothing was written, not even the same label again.
    testsupport::Get<engine::Text>(*engine, "Canvas/Amount").SetText("amount");
    Step(*engine, 1);

    EXPECT_EQ(Label("Amount"), "amount");
    Manager().DonateButton();
    EXPECT_TRUE(Requested().empty());
}

TEST_F(DonateScreen, AConfirmedPurchaseWithoutAThankYouLabelChangesNoLabel) {
    Enter();
    WaitForStore();
    // The thank-you label is found by its tag, so clearing the tag hides it from the manager
    // although the object is still in the scene.
    testsupport::Find(*engine, "Canvas/Thanks").SetTag("");
    Step(*engine, 1);
    const std::string amount = Label("Amount");

    Store().SetPolicy(std::nullopt, true);
    Manager().DonateButton();
    Step(*engine, 1);
    EXPECT_EQ(Requested().size(), 1U);
    // The purchase is also delivered directly, to show that it is reported as complete even when
    // there is no label to thank the player in.
    EXPECT_EQ(Manager().ProcessPurchase({engine::Product{"one_tl_donate"}}),
              engine::PurchaseProcessingResult::Complete);

    EXPECT_EQ(Label("Thanks"), "");
    EXPECT_EQ(Label("Amount"), amount);
    EXPECT_EQ(Label("Other"), "untouched");
}

TEST_F(DonateScreen, AnUnknownProductIsLoggedAndThanksNobody) {
    Enter();
    WaitForStore();
    // One product doesn't exist, one differs only in case and one only by a trailing space. All
    // three must be unknown, so product names are compared exactly.
    for (const char* id : {"ten_tl_donate", "ONE_TL_DONATE", "one_tl_donate "}) {
        EXPECT_EQ(Manager().ProcessPurchase({engine::Product{id}}),
                  engine::PurchaseProcessingResult::Complete);
    }

    const auto& lines = engine->GetLog().Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Satin alma basarisiz"), 3);
    EXPECT_EQ(Label("Thanks"), "");
}

TEST_F(DonateScreen, ComingBackKeepsTheStoreAndTheNewScreenGetsTheAnswers) {
    Enter();
    WaitForStore();
    ASSERT_TRUE(Store().IsReady());

    Leave();
    // Nothing answers into a screen that is gone.
    EXPECT_EQ(Store().Listener(), nullptr);

    Enter();
    // The second visit doesn't wait for the store: one frame after entering it is ready, because
    // the connection made on the first visit is still in use.
    EXPECT_FALSE(Store().Initializing());
    EXPECT_TRUE(Store().IsReady());
    EXPECT_TRUE(Manager().IsInitialized());
    Store().SetPolicy(std::nullopt, true);
    SetSlider(1);
    Manager().DonateButton();
    Step(*engine, 1);
    EXPECT_EQ(Label("Thanks"), kThanksEnglish);
}

TEST_F(DonateScreen, AFailedSetUpIsTriedAgainOnTheNextVisit) {
    // The failure has to be arranged before Enter(), since entering the screen starts the set-up.
    Store().SetPolicy(false, std::nullopt);
    Enter();
    WaitForStore();
    ASSERT_FALSE(Store().IsReady());
    Manager().DonateButton();
    EXPECT_TRUE(Requested().empty());

    // The screen itself does not try again.
    Store().SetPolicy(true, std::nullopt);
    // Sixty frames are more than WaitForStore() allows for a whole set-up, so a second attempt by
    // the open screen would have started and finished by now, and the manager would be ready.
    Step(*engine, 60);
    EXPECT_FALSE(Store().Initializing());
    EXPECT_FALSE(Manager().IsInitialized());

    Leave();
    Enter();
    EXPECT_TRUE(Store().Initializing());
    WaitForStore();
    ASSERT_TRUE(Manager().IsInitialized());
    Manager().DonateButton();
    // The slider was never moved, so the smallest product is asked for, and only once: the press
    // during the failed visit left nothing behind.
    EXPECT_EQ(Requested(), std::vector<std::string>{"one_tl_donate"});
}

}  // namespace

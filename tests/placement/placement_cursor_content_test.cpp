// The shipped placement cursor and forbidden sign: every buy button is bound to its own buy action and
// shows exactly the price of the defender that action builds, the menu's offset is in world units, and
// each range indicator carries its sell button with the sell price as its first label.
#include "support/TestSupport.h"

#include "defenders/Defender.h"
#include "defenders/RotatebleDefender.h"
#include "defenders/StableDefender.h"
#include "defenders/TechnologicDefender.h"
#include "placement/BuyButton.h"
#include "placement/GuideButton.h"
#include "placement/UIManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Checks the wiring of the shipped placement cursor directly on its template: none of these tests
// puts it in a scene or runs a frame. SetUp builds an engine over the real content directory and
// borrows the template's root object and that root's UIManager. The tests then follow references
// outwards from the manager, to the build menu, the range indicators and the defender templates,
// and compare what they find with the button bindings. Both raw pointers come from the content
// behind engine_, so they must not be used once the engine is gone.
class PlacementCursorContent : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = testsupport::MakeEngine(testsupport::ContentDir());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use root_
        // and manager_ without checking them for null again.
        const engine::Template* cursor = engine_->Content().GetTemplate("PlacementCursor");
        ASSERT_NE(cursor, nullptr);
        root_ = cursor->Root();
        manager_ = root_->GetComponent<game::UIManager>();
        ASSERT_NE(manager_, nullptr);
    }

    std::unique_ptr<engine::Engine> engine_;
    engine::GameObject* root_ = nullptr;
    game::UIManager* manager_ = nullptr;
};

TEST_F(PlacementCursorContent, EveryBuyButtonShowsThePriceOfTheDefenderItBuilds) {
    // Maps the call text stored in a button's binding to the manager field that the action builds
    // from. The values are addresses, so the test reads the fields of the loaded cursor and not
    // copies of them.
    const std::map<std::string, const engine::TemplateRef*> built = {
        {"UIManager.InstantiateFireDefender", &manager_->fireDefender},
        {"UIManager.InstantiateElectricDefender", &manager_->electricDefender},
        {"UIManager.InstantiateToxicDefender", &manager_->toxicDefender},
        {"UIManager.InstantiateDeleceratorDefender", &manager_->deceleratorDefender},
        {"UIManager.InstantiateTechnoDefender", &manager_->technologicalDefender},
    };
    const engine::GameObject* menu = manager_->mainBackGround.Get();
    ASSERT_NE(menu, nullptr);
    std::map<std::string, int> seen;
    int guides = 0;
    for (const engine::GameObject* child : menu->Children()) {
        const auto* button = child->GetComponent<engine::Button>();
        // A direct child of the menu without a Button is passed over, so plain decoration can be
        // added to the menu without breaking this test.
        if (button == nullptr) {
            continue;
        }
        // Exactly one binding is required before onClick[0] is read. A second action on the same
        // button would also stop the test here.
        ASSERT_EQ(button->onClick.size(), 1U) << child->Name();
        const std::string& call = button->onClick[0].call;
        if (call == "GuideButton.Open") {
            // The "?" button opens the defender guide from its own object.
            EXPECT_EQ(button->onClick[0].target.Get(), child);
            EXPECT_NE(child->GetComponent<game::GuideButton>(), nullptr);
            ++guides;
            continue;
        }
        // The target has to be the cursor's root because that is the object carrying the UIManager
        // whose operation is called.
        EXPECT_EQ(button->onClick[0].target.Get(), root_) << child->Name();
        const auto found = built.find(call);
        ASSERT_NE(found, built.end()) << call;
        ++seen[call];
        const engine::TemplateRef& defender = *found->second;
        ASSERT_TRUE(defender) << call;
        const auto* price = defender->Root()->GetComponent<game::Defender>();
        ASSERT_NE(price, nullptr) << call;
        const auto* label = child->GetComponentInChildren<engine::Label>(true);
        ASSERT_NE(label, nullptr) << call;
        // The text must be the bare decimal number: a cost of 50 needs the label "50", and a
        // currency sign or a space would fail.
        EXPECT_EQ(label->text, std::to_string(price->GetDefenderCost())) << call;
        // The button's own look and name follow the same defender.
        const auto* look = child->GetComponent<game::BuyButton>();
        ASSERT_NE(look, nullptr) << call;
        EXPECT_EQ(look->defender, defender) << call;
        EXPECT_EQ(look->priceLabel.Get(), label) << call;
    }
    // Together with the lookup above and the count below, this makes buttons and actions match one
    // to one. A missing button gives 4 against 5 here, while two buttons for one action leave the
    // size right but show up as a count of 2.
    EXPECT_EQ(seen.size(), built.size());
    for (const auto& [call, count] : seen) {
        EXPECT_EQ(count, 1) << call;
    }
    EXPECT_EQ(guides, 1);
}

TEST_F(PlacementCursorContent, TheMenuSitsOnTheCursorInWorldUnits) {
    const auto* canvas = root_->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, engine::CanvasMode::World);
    // With a scale of 1 on the root, the menu's local offset is not stretched: an offset of 2
    // stays 2 units from the cursor.
    EXPECT_EQ(root_->LocalScale(), engine::Vec3(1, 1, 1));
    const engine::GameObject* menu = manager_->mainBackGround.Get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Parent(), root_);
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_FLOAT_EQ(manager_->cameraWidhtForWorldSpace, 10.8F);
    for (const auto* part : {&manager_->selectedPlace, &manager_->arrow}) {
        ASSERT_NE(part->Get(), nullptr);
        // These two may sit at any depth under the root, whereas the menu above must be its direct
        // child.
        EXPECT_TRUE(part->Get()->IsDescendantOf(*root_));
        EXPECT_FALSE(part->Get()->ActiveSelf());
    }
}

TEST_F(PlacementCursorContent, EachRangeIndicatorSellsWithTheSellPriceAsItsFirstLabel) {
    for (const auto* indicator : {&manager_->circleRangeOfDefender, &manager_->squareRangeOfDefender}) {
        const engine::GameObject* object = indicator->Get();
        ASSERT_NE(object, nullptr);
        SCOPED_TRACE(object->Name());
        EXPECT_TRUE(object->IsDescendantOf(*root_));
        EXPECT_FALSE(object->ActiveSelf());
        EXPECT_EQ(object->LocalScale(), engine::Vec3(1, 1, 1));
        // The search returns the first label it meets, so the order of objects under the indicator
        // matters. Another label placed ahead of SellPrice would be found instead and fail the
        // name check.
        const auto* label = object->GetComponentInChildren<engine::Label>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Object().Name(), "SellPrice");
        const engine::GameObject* sell = object->FindChild("SellButton");
        ASSERT_NE(sell, nullptr);
        const auto* button = sell->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->onClick.size(), 1U);
        EXPECT_EQ(button->onClick[0].call, "UIManager.SellDefender");
        EXPECT_EQ(button->onClick[0].target.Get(), root_);
    }
}

TEST_F(PlacementCursorContent, TheForbiddenSignIsHiddenUntilATapIsRefused) {
    const engine::Template* sign = engine_->Content().GetTemplate("ForbiddenSign");
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->Root()->ActiveSelf());
    const auto* sprite = sign->Root()->GetComponentInChildren<engine::SpriteRenderer>(true);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite.Name(), "forbidden_sign.png");
}

}  // namespace

namespace {

// Each row of the table of defender kinds agrees with the shipped cursor: its field and buy operation
// are registered under the row's names, the field holds a template of the row's tag and behaviour, and a
// button of the build menu is bound to the row's buy operation.
TEST_F(PlacementCursorContent, EveryRowOfTheDefenderKindsMatchesTheCursorItsTemplateAndItsButton) {
    const engine::TypeInfo* type = engine_->Types().Find<game::UIManager>();
    ASSERT_NE(type, nullptr);
    const engine::GameObject* menu = manager_->mainBackGround.Get();
    ASSERT_NE(menu, nullptr);
    for (const game::DefenderKind& kind : game::UIManager::DefenderKinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_NE(type->FindField(kind.templateFieldName), nullptr);
        EXPECT_NE(type->FindOperation(kind.buyOperation), nullptr);

        // Member access binds tighter than ->*, so this first takes the member pointer from the
        // row and then applies it to the manager.
        const engine::TemplateRef& built = manager_->*kind.templateField;
        ASSERT_TRUE(built);
        const engine::GameObject& root = *built->Root();
        if (!kind.tag.empty()) {
            EXPECT_NE(root.Name().find(kind.tag), std::string::npos) << root.Name();
        }
        const bool rotating = root.GetComponent<game::RotatebleDefender>() != nullptr;
        const bool stable = root.GetComponent<game::StableDefender>() != nullptr;
        const bool technologic = root.GetComponent<game::TechnologicDefender>() != nullptr;
        // Comparing all three flags with the row also catches a template with two behaviours: a
        // Stable row passes with stable true and the other two false.
        EXPECT_EQ(rotating, kind.behaviour == game::DefenderBehaviour::Rotateble);
        EXPECT_EQ(stable, kind.behaviour == game::DefenderBehaviour::Stable);
        EXPECT_EQ(technologic, kind.behaviour == game::DefenderBehaviour::Technologic);
        EXPECT_EQ(kind.reachesEverywhere, technologic);

        // Counts matching bindings over all buttons of the menu, so both an unbound action (0) and
        // a doubly bound one (2) fail.
        int bound = 0;
        for (const engine::GameObject* child : menu->Children()) {
            if (const auto* button = child->GetComponent<engine::Button>()) {
                for (const auto& binding : button->onClick) {
                    bound += binding.call == std::string("UIManager.") + kind.buyOperation ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(bound, 1);
    }
}

}  // namespace

// How the shipped defenders arrive and leave: a built one's picture grows in over game time with a puff
// of dust while its range stays whole, and a sold one leaves a "+N" of half its price; a level cleared by
// a scene load sells nothing and leaves no pop-up behind in the next scene.
#include "support/TestSupport.h"

#include "defenders/Defender.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plays Level1 with the shipped content and watches defenders come and go in it. Build places a
// copy of a template and steps once, so the tests read a defender that has already run a frame.
// Live then finds by name the dust and pop-ups that appear beside it, which is how effects the
// defender does not hand out are counted. SetUp has to load the level first, because both helpers
// work on the active scene of the one engine.
class DefenderArrival : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = testsupport::MakeEngine(testsupport::ContentDir());
        ASSERT_TRUE(engine_->GetSceneManager().LoadNow("Level1"));
        testsupport::Step(*engine_, 2);
    }

    // The null check is an EXPECT because gtest's ASSERT macros can only be used in functions that
    // return void.
    engine::GameObject& Build(const std::string& name) {
        const engine::Template* defender = engine_->Content().GetTemplate(name);
        EXPECT_NE(defender, nullptr) << name;
        engine::GameObject& built = engine_->GetScene().Instantiate(*defender->Root(), {5, 6, 0}, 0);
        testsupport::Step(*engine_);
        return built;
    }

    std::vector<engine::GameObject*> Live(const std::string& name) {
        std::vector<engine::GameObject*> live;
        for (engine::GameObject* object : engine_->GetScene().FindAllByName(name)) {
            // The name search is narrowed to objects in play, so neither a destroyed effect nor a
            // stored template adds to a count.
            if (object->Exists() && !object->IsTemplate()) {
                live.push_back(object);
            }
        }
        return live;
    }

    std::unique_ptr<engine::Engine> engine_;
};

// The child holding the picture has a different name in different templates, so each case names
// its own.
struct GrowCase {
    const char* defender;
    const char* body;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from DefenderArrival.
class DefenderGrowth : public DefenderArrival, public ::testing::WithParamInterface<GrowCase> {};

TEST_P(DefenderGrowth, ABuiltDefenderGrowsInWithDustWhileItsRangeStaysWhole) {
    engine::GameObject& built = Build(GetParam().defender);
    const engine::GameObject& body = *built.FindChild(GetParam().body);
    EXPECT_LT(body.LocalScale().x, 1.0F);
    EXPECT_EQ(Live("BuildDust").size(), 1U);
    EXPECT_EQ(built.LocalScale().x, 1.0F) << "the range and footprint are not scaled";

    // Frozen while paused.
    testsupport::Step(*engine_, 3);
    const float grownSoFar = body.LocalScale().x;
    // Growth must still be under way here, or the comparison after the pause would hold even if a
    // zero time scale stopped nothing.
    EXPECT_LT(grownSoFar, 1.0F);
    engine_->GetTime().SetTimeScale(0);
    testsupport::StepSeconds(*engine_, 1);
    EXPECT_EQ(body.LocalScale().x, grownSoFar);

    engine_->GetTime().SetTimeScale(1);
    testsupport::StepSeconds(*engine_, 1);
    EXPECT_FLOAT_EQ(body.LocalScale().x, 1.0F);
    EXPECT_TRUE(Live("BuildDust").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Defenders, DefenderGrowth,
    ::testing::Values(GrowCase{"FireDefender", "Turret"}, GrowCase{"ElectricDefender", "Tower"},
                      GrowCase{"ToxicDefender", "Tower"}, GrowCase{"DeceleratorDefender", "Body"},
                      GrowCase{"TechnoDefender", "Tower"}),
    [](const ::testing::TestParamInfo<GrowCase>& info) { return std::string(info.param.defender); });

TEST_F(DefenderArrival, TheRangeOfAGrowingDefenderIsItsTemplatesFromTheStart) {
    const engine::Template* fire = engine_->Content().GetTemplate("FireDefender");
    const float radius = fire->Root()->GetComponent<engine::CircleCollider2D>()->radius;
    engine::GameObject& built = Build("FireDefender");
    EXPECT_EQ(built.GetComponent<engine::CircleCollider2D>()->radius, radius);
    EXPECT_EQ(built.LossyScale().x, 1.0F);
}

TEST_F(DefenderArrival, ASoldDefenderLeavesAPopupOfHalfItsPrice) {
    engine::GameObject& electric = Build("ElectricDefender");
    // The price is read while the defender still exists, since the next line destroys it.
    const int price = electric.GetComponent<game::Defender>()->GetDefenderCost();
    engine_->GetScene().Destroy(&electric);
    testsupport::Step(*engine_);
    const auto popups = Live("CoinPopup");
    ASSERT_EQ(popups.size(), 1U);
    // Integer division drops the half coin, so a price of 75 would show as +37.
    EXPECT_EQ(popups[0]->GetComponentInChildren<engine::Text>()->GetText(), "+" + std::to_string(price / 2));
}

TEST_F(DefenderArrival, LeavingTheLevelSellsNothing) {
    Build("ToxicDefender");
    // Loading the same level again removes the defender through the scene change instead of
    // Destroy, and the step after it gives a wrongly made pop-up the chance to appear.
    ASSERT_TRUE(engine_->GetSceneManager().LoadNow("Level1"));
    testsupport::Step(*engine_);
    EXPECT_TRUE(Live("CoinPopup").empty());
}

}  // namespace

// What a hit and a kill look like with the shipped enemies: a short flash on every loss of health, and at
// a kill a puff and a "+N" pop-up of the enemy's reward where it died, counted in the level's figures, all
// on game time (frozen while paused, twice as fast at double speed).
#include "support/TestSupport.h"

#include "battle/Enemy.h"
#include "level/LevelTally.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets its own engine with the shipped Level1 loaded and one grunt in it. Since the
// waves are switched off, a pop-up, a puff or a counted kill can come only from the damage the
// test deals.
class EnemyFeedbackInLevel : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = testsupport::MakeEngine(testsupport::ContentDir());
        ASSERT_TRUE(engine_->GetSceneManager().LoadNow("Level1"));
        testsupport::Step(*engine_, 2);
        // Nothing of the level's own waves, only the enemy of the test.
        if (engine::GameObject* spawner = engine_->GetScene().FindObjectByName("Spawner")) {
            spawner->SetActive(false);
        }
        const engine::Template* grunt = engine_->Content().GetTemplate("EnemyGrunt");
        ASSERT_NE(grunt, nullptr);
        enemy_ = &engine_->GetScene().Instantiate(*grunt->Root(), {3, 14, 0}, 0);
        testsupport::Step(*engine_);
    }

    game::Enemy& Enemy() { return *enemy_->GetComponent<game::Enemy>(); }
    // Returns a copy of the colour, so a value taken before a hit stays a snapshot to compare with
    // later.
    engine::Color Body() { return enemy_->FindChild("Body")->GetComponent<engine::SpriteRenderer>()->colour; }
    // The search goes by name, so templates and objects that no longer exist are filtered out
    // before the tests count the result.
    std::vector<engine::GameObject*> Popups() {
        std::vector<engine::GameObject*> live;
        for (engine::GameObject* popup : engine_->GetScene().FindAllByName("CoinPopup")) {
            if (popup->Exists() && !popup->IsTemplate()) {
                live.push_back(popup);
            }
        }
        return live;
    }
    int Kills() { return engine_->GetScene().FindFirst<game::LevelTally>()->Kills(); }

    std::unique_ptr<engine::Engine> engine_;
    // A plain pointer that does not notice the death of the enemy. Read position and reward before
    // the killing blow, as the kill test does.
    engine::GameObject* enemy_ = nullptr;
};

TEST_F(EnemyFeedbackInLevel, AHitFlashesTheEnemyBrieflyAndLeavesItsColourAsItWas) {
    const engine::Color before = Body();
    Enemy().TakeDamege(10);
    testsupport::Step(*engine_);
    EXPECT_NE(Body(), before);
    testsupport::StepSeconds(*engine_, 0.5F);
    EXPECT_EQ(Body(), before);
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(Kills(), 0);
}

TEST_F(EnemyFeedbackInLevel, AKillLeavesOnePopupOfTheRewardWhereTheEnemyDiedAndCountsOnce) {
    const engine::Vec3 where = enemy_->Position();
    const int reward = Enemy().coinReward;
    Enemy().TakeDamege(1e6F);
    testsupport::Step(*engine_, 3);
    const auto popups = Popups();
    ASSERT_EQ(popups.size(), 1U);
    // Only x is compared, with some tolerance, because the pop-up's height may change while it is
    // shown.
    EXPECT_NEAR(popups[0]->Position().x, where.x, 0.2F);
    EXPECT_EQ(popups[0]->GetComponentInChildren<engine::Text>()->GetText(), "+" + std::to_string(reward));
    EXPECT_FALSE(engine_->GetScene().FindAllByName("DeathPuff").empty());
    EXPECT_EQ(Kills(), 1);
    testsupport::StepSeconds(*engine_, 2);
    EXPECT_TRUE(Popups().empty()) << "the pop-up goes by itself";
    // Checked again after two seconds, so a kill counted a second time in a later frame would show
    // up here.
    EXPECT_EQ(Kills(), 1);
}

// The game time that passes is speed times realSeconds: 3 x 0 = 0 s when paused, 0.5 x 1 = 0.5 s
// at normal speed and 0.5 x 2 = 1 s at double speed. The pop-up has to outlast the first two and
// be gone after the third.
struct ClockCase {
    const char* name;
    float speed;
    float realSeconds;
    bool stillShown;
};

class EnemyFeedbackClock : public EnemyFeedbackInLevel, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(EnemyFeedbackClock, ThePopupRunsOnGameTime) {
    Enemy().TakeDamege(1e6F);
    testsupport::Step(*engine_, 2);
    ASSERT_EQ(Popups().size(), 1U);
    const float heightBefore = Popups()[0]->Position().y;
    // The speed changes only once the pop-up is there, so the case measures its life and not its
    // creation.
    engine_->GetTime().SetTimeScale(GetParam().speed);
    testsupport::StepSeconds(*engine_, GetParam().realSeconds);
    ASSERT_EQ(Popups().size(), GetParam().stillShown ? 1U : 0U);
    // Indexing the first pop-up relies on the count check above, which demands one in the paused
    // case. The height must match exactly, since no game time has passed.
    if (GetParam().speed == 0) {
        EXPECT_EQ(Popups()[0]->Position().y, heightBefore) << "frozen while paused";
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, EnemyFeedbackClock,
                         ::testing::Values(ClockCase{"Paused", 0, 3, true},
                                           ClockCase{"Normal", 1, 0.5F, true},
                                           ClockCase{"Double", 2, 0.5F, false}),
                         [](const ::testing::TestParamInfo<ClockCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

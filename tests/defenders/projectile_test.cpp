// Projectiles: contact damage of the stream and the cloud, the cloud's delayed end and its sides, the
// shell's flight and explosion, and the sweep when the scene runs out of enemies.
#include "defenders/Projectile.h"

#include "battle/Enemy.h"
#include "defenders/DefendersTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using defenderstest::DefendersTest;
using defenderstest::Paths;
using defenderstest::Placed;

// Each test loads its own scene, runs frames and reads back health, positions and component
// fields.
class ProjectileTest : public DefendersTest {};

TEST_F(ProjectileTest, AFireStreamBurnsEveryEnemyItTouches) {
    // Pointing down from (10, 10): the flame covers y from 8 to 10.
    Load({Paths({{-20, -20}}), Placed("TestFireStream", "FireStream", {10, 10}),
          Placed("TestEnemyDummy", "Inside", {10, 9}), Placed("TestEnemyDummy", "AlsoInside", {10.2F, 8.5F}),
          Placed("TestEnemyDummy", "Outside", {12, 9})});
    Frames(3);
    // At 50 per second a frame of 0.02 s costs 1 health, so three frames leave 997. Both enemies
    // lose the full amount; the damage is not shared between them, and it starts with the first
    // frame.
    const float burnt = 3 * 50 * defenderstest::kFrame;
    EXPECT_NEAR(Get<game::Enemy>("Inside").currentHealth, 1000 - burnt, 1e-3);
    EXPECT_NEAR(Get<game::Enemy>("AlsoInside").currentHealth, 1000 - burnt, 1e-3);
    EXPECT_EQ(Get<game::Enemy>("Outside").currentHealth, 1000);
}

// Only an enemy's contact tells a stream it still touches something; a defender's range does not.
TEST_F(ProjectileTest, AStreamThatLostContactIsNotKeptByTouchingSomethingElse) {
    struct Case {
        const char* what;
        engine::Vec2 enemy;
        bool kept;
    };
    // The far enemy of the second case still matters: a scene without enemies sweeps streams away
    // by itself, which would hide the reason for the removal tested here.
    const std::vector<Case> cases = {{"an enemy in the flame", {10, 9}, true},
                                     {"only a range in the flame", {30, 30}, false}};
    for (const Case& c : cases) {
        engine_ = testsupport::MakeEngine();
        Load({Paths({{-20, -20}}), Placed("TestFireStream", "FireStream", {10, 10}),
              Placed("TestElectricDefender", "Electric", {12, 9}),
              Placed("TestEnemyDummy", "Enemy", c.enemy)});
        Frames();
        // Setting the flag by hand plays the part of a lost contact. In the next frame the enemy's
        // lasting contact saves the stream, while the tower's range lets it go.
        SetField(Get<game::Projectile>("FireStream"), "canDestroyObject", true);
        Frames();
        EXPECT_EQ(Projectiles("Fire").size(), c.kept ? 1U : 0U) << c.what;
    }
}

TEST_F(ProjectileTest, ACloudThatLostItsEnemyGoesHalfASecondLaterEvenIfItTouchesAgain) {
    // The cloud's puff is centred 0.9 below its object.
    Load({Paths({{-20, -20}}), Placed("TestToxicProCloud", "ToxicProCloud", {10, 10}),
          Placed("TestEnemyDummy", "Enemy", {10, 9.1F})});
    Frames(2);
    EXPECT_NEAR(Get<game::Enemy>("Enemy").currentHealth, 1000 - 2 * 10 * defenderstest::kFrame, 1e-3);

    // One frame outside the puff is enough to start the delayed end; the enemy is then put back to
    // see whether renewed contact stops it.
    Obj("Enemy").SetPosition({10, 5, 0});
    Frames();
    Obj("Enemy").SetPosition({10, 9.1F, 0});
    Frames();
    // The flag reads false here although the removal is still coming, so it does not tell whether
    // a cloud is about to end.
    EXPECT_FALSE(Field(Get<game::Projectile>("ToxicProCloud"), "canDestroyObject"));
    // Half a second is 25 frames. Counting from the frame of the exit, 23 have passed here and the
    // cloud remains; after four more, at 27, it must be gone.
    Frames(21);
    EXPECT_EQ(Projectiles("ToxicPro").size(), 1U);
    Frames(4);
    EXPECT_TRUE(Projectiles("ToxicPro").empty());
}

TEST_F(ProjectileTest, ACloudFlipsToItsTargetsSideAndKeepsItWhileTheTargetIsLevel) {
    // The tower's launch point is 1 below it; the target stands beyond the tower's range.
    Load({Paths({{-20, -20}}), Placed("TestToxicDefender", "Toxic", {10, 10}),
          Placed("TestToxicProCloud", "ToxicProCloud", {0, 0}), Placed("TestEnemyDummy", "Enemy", {20, 11})});
    // This hands the cloud its tower and its target. From then on it places itself each frame: x
    // comes from the tower, which is why it leaves (0, 0) for x = 10 although the target stands at
    // x = 20.
    Get<game::Projectile>("ToxicProCloud")
        .setNeededInfoForToxicProjectile(&Obj("Toxic"), &Get<game::Enemy>("Enemy"));
    engine::GameObject& cloud = Obj("ToxicProCloud");
    auto& sprite = *cloud.GetComponentInChildren<engine::SpriteRenderer>();
    struct Step {
        float enemyY;
        float cloudY;
        float rotation;
        int order;
    };
    // The tower is at y = 10, and a target within 0.5 of that height, 0.5 included, changes
    // nothing. So 10.5 keeps the upper side taken at 11, and 9.5 and 10.2 both keep the lower side
    // taken at 9. Only 12 flips it back.
    const std::vector<Step> steps = {
        {11, 9 + 2.28F, 180, 4}, {10.5F, 9 + 2.28F, 180, 4}, {9, 9, 0, 6},
        {9.5F, 9, 0, 6},         {10.2F, 9, 0, 6},           {12, 9 + 2.28F, 180, 4}};
    // One cloud goes through all the steps, so their order matters: the expected side of a level
    // step is the one left by the step before.
    for (const Step& step : steps) {
        Obj("Enemy").SetPosition({20, step.enemyY, 0});
        Frames();
        EXPECT_NEAR(cloud.Position().y, step.cloudY, 1e-4) << "target at " << step.enemyY;
        EXPECT_EQ(cloud.Position().x, 10) << "target at " << step.enemyY;
        EXPECT_EQ(cloud.Rotation(), step.rotation) << "target at " << step.enemyY;
        EXPECT_EQ(sprite.sortingOrder, step.order) << "target at " << step.enemyY;
    }
}

// The check comes after the step. For 0.3 the shell moves to 10.16, has 0.14 left, less than one
// step, and explodes there, short of its goal. For 0.33 it has 0.17 left and flies on; the second
// frame takes it to 10.32 and the explosion.
TEST_F(ProjectileTest, AShellExplodesInTheFrameItsStepCoversTheRestOfTheWay) {
    struct Case {
        float distance;
        bool explodesAtOnce;
        float firstX;
    };
    // Speed 8 in frames of 0.02: 0.16 per frame.
    const std::vector<Case> cases = {{0.1F, true, 10.1F}, {0.3F, true, 10.16F}, {0.33F, false, 10.16F}};
    for (const Case& c : cases) {
        engine_ = testsupport::MakeEngine();
        Load({Paths({{-20, -20}}), Placed("TestDeceleratorProShell", "DeceleratorProShell", {10, 10}),
              Placed("TestEnemyDummy", "Enemy", {30, 30})});
        auto& shell = Get<game::Projectile>("DeceleratorProShell");
        // The shell gets a point and not an enemy, so nothing has to stand there. The enemy at
        // (30, 30) only keeps the scene from being swept.
        shell.InformEnemyPositionForDeceProjectile({10 + c.distance, 10});
        auto& animator = Get<engine::Animator>("DeceleratorProShell");
        auto& blast = Get<engine::CircleCollider2D>("DeceleratorProShell");
        Frames();
        EXPECT_NEAR(Obj("DeceleratorProShell").Position().x, c.firstX, 1e-4) << c.distance;
        EXPECT_EQ(animator.GetBool("makeExplosion"), c.explodesAtOnce) << c.distance;
        EXPECT_EQ(blast.Enabled(), c.explodesAtOnce) << c.distance;
        // This field is true while the shell flies and turns false together with the explosion.
        EXPECT_EQ(Field(shell, "canStopDeceProjectileMotion").get<bool>(), !c.explodesAtOnce) << c.distance;
        // Exploding, it stays where it is.
        Frames(2);
        EXPECT_TRUE(animator.GetBool("makeExplosion")) << c.distance;
        EXPECT_NEAR(Obj("DeceleratorProShell").Position().x, c.explodesAtOnce ? c.firstX : 10.32F, 1e-4)
            << c.distance;
    }
}

TEST_F(ProjectileTest, WhenTheLastEnemyDiesOnlyProjectilesWhoseLastContactWasAnExitRemain) {
    Load({Paths({{-20, -20}}), Placed("TestEnemyDummy", "Enemy", {10, 10}),
          Placed("TestFireStream", "FireStream", {40, 40}),
          Placed("TestToxicProCloud", "ToxicProCloud", {45, 40}),
          Placed("TestDeceleratorProShell", "DeceleratorProShell", {50, 40}),
          Placed("TestKamiDrone", "KamiDrone", {55, 40}),
          Placed("TestDeceleratorProShell", "DeceleratorProShellAfterExit", {50, 45}),
          Placed("TestKamiDrone", "KamiDroneAfterExit", {55, 45})});
    // With this flag false the shells do not fly, so no flight or explosion of theirs mixes with
    // the sweep.
    for (const char* path : {"DeceleratorProShell", "DeceleratorProShellAfterExit"}) {
        SetField(Get<game::Projectile>(path), "canStopDeceProjectileMotion", false);
    }
    // These two get the state a projectile has after an exit; the other shell and the other drone
    // differ from them only in this flag and their place.
    for (const char* path : {"DeceleratorProShellAfterExit", "KamiDroneAfterExit"}) {
        SetField(Get<game::Projectile>(path), "canDestroyObject", true);
    }
    Frames();
    Get<game::Enemy>("Enemy").currentHealth = 0;
    // The enemy goes at the end of this frame.
    Frames();
    // All six are still there because the enemy was present during this frame; the sweep needs a
    // frame that begins without enemies.
    EXPECT_EQ(Scene().FindAll<game::Projectile>().size(), 6U);
    Frames();
    std::vector<std::string> left;
    for (game::Projectile* projectile : Scene().FindAll<game::Projectile>()) {
        left.push_back(projectile->Object().Name());
    }
    // The comparison includes the order, which here is the order in which the objects were loaded.
    EXPECT_EQ(left, (std::vector<std::string>{"DeceleratorProShellAfterExit", "KamiDroneAfterExit"}));
}

}  // namespace

// The drone's chase: when it starts exploding, how it flies and turns, and what it does without a target.
#include "battle/Enemy.h"
#include "defenders/DefendersTestSupport.h"
#include "defenders/KamikazeProjectile.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using defenderstest::DefendersTest;
using defenderstest::Paths;
using defenderstest::Placed;

// Place loads the scene and hands the drone its target; the tests then run frames and read back
// position, rotation and the animator flag. Loading has to come first, because Obj and Get look
// the objects up by name.
class KamikazeProjectileTest : public DefendersTest {
protected:
    // The drone at the origin, chasing "Enemy"; "Bystander" keeps the scene from running out of enemies.
    void Place(engine::Vec2 enemy, float droneRotation = 0) {
        Load({Paths({{-20, -20}}), Placed("TestKamiDrone", "KamiDrone", {0, 0}),
              Placed("TestEnemyDummy", "Enemy", enemy), Placed("TestEnemyDummy", "Bystander", {30, 30})});
        Obj("KamiDrone").SetRotation(droneRotation);
        Get<game::KamikazeProjectile>("KamiDrone").AttachAnEnemy(&Get<game::Enemy>("Enemy"));
    }
    engine::GameObject& Drone() { return Obj("KamiDrone"); }
    bool Exploding() { return Get<engine::Animator>("KamiDrone").GetBool("makeExplosion"); }
};

// The limit is a box and not a circle: (0.6, 0.6) is 0.85 away and explodes, while (0.61, 0) is
// nearer but does not. The distance is judged before the frame's flight of 0.16, or (0.61, 0)
// would already be down to 0.45.
TEST_F(KamikazeProjectileTest, ItExplodesWithinSixTenthsOnBothAxes) {
    struct Case {
        engine::Vec2 enemy;
        bool explodes;
    };
    const std::vector<Case> cases = {{{0.6F, 0.6F}, true}, {{-0.6F, -0.6F}, true}, {{0.6F, -0.2F}, true},
                                     {{0.61F, 0}, false},  {{0, 0.61F}, false},    {{-0.3F, -0.61F}, false}};
    for (const Case& c : cases) {
        engine_ = testsupport::MakeEngine();
        Place(c.enemy);
        Frames();
        EXPECT_EQ(Exploding(), c.explodes) << c.enemy.x << ", " << c.enemy.y;
    }
}

// The turn takes the nearer way round: -90 goes up to -88, and 200 goes down to 198. From 52 only
// 1.13 degrees are left, less than the step of 2, so the drone lands on the exact angle without
// overshooting.
TEST_F(KamikazeProjectileTest, ItFliesStraightAtTheEnemyAndTurnsAtMostTwoDegreesInAFrame) {
    struct Case {
        float rotation;
        float turnedTo;
    };
    // The enemy lies at atan2(4, 3) = 53.13 degrees.
    const std::vector<Case> cases = {{-90, -88}, {200, 198}, {52, 53.1301F}};
    for (const Case& c : cases) {
        engine_ = testsupport::MakeEngine();
        Place({3, 4}, c.rotation);
        Frames();
        // 8 per second for 0.02 s along (0.6, 0.8), whatever the heading.
        EXPECT_NEAR(Drone().Position().x, 0.096F, 1e-5) << "from " << c.rotation;
        EXPECT_NEAR(Drone().Position().y, 0.128F, 1e-5) << "from " << c.rotation;
        EXPECT_NEAR(Drone().Rotation(), c.turnedTo, 1e-3) << "from " << c.rotation;
    }
}

TEST_F(KamikazeProjectileTest, WithItsTargetGoneItNeitherMovesNorTurns) {
    Place({3, 4}, -90);
    Frames();
    // Gone at the end of this frame.
    Scene().Destroy(&Obj("Enemy"));
    // The drone may still chase during this frame, so its position and rotation are recorded after
    // it.
    Frames();
    const engine::Vec3 position = Drone().Position();
    const float rotation = Drone().Rotation();
    Frames(5);
    EXPECT_EQ(Drone().Position(), position);
    EXPECT_EQ(Drone().Rotation(), rotation);
    EXPECT_TRUE(Field(Get<game::KamikazeProjectile>("KamiDrone"), "selectedEnemy").is_null());
}

// With a time scale of 0 the frames still run but last no time, so flight and turn come to
// nothing. The distance check does not depend on time and still sets the flag. The heading of -90
// is far from the enemy's 45 degrees, so a turn would show.
TEST_F(KamikazeProjectileTest, StoppedItStandsStillButStillStartsItsExplosionWhenClose) {
    Place({0.5F, 0.5F}, -90);
    engine_->GetTime().SetTimeScale(0);
    Frames(3);
    EXPECT_EQ(Drone().Position(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(Drone().Rotation(), -90);
    EXPECT_TRUE(Exploding());
}

TEST_F(KamikazeProjectileTest, TheExplosionSwitchesTheBlastOnAndRemovesTheDrone) {
    // At 28 units away the target stays out of reach: the 63 frames of this test carry the drone
    // about 10 units, so the chase itself sets off no explosion.
    Place({20, 20});
    Frames();
    auto& drone = Get<game::KamikazeProjectile>("KamiDrone");
    auto& blast = Get<engine::CircleCollider2D>("KamiDrone");
    drone.EnableColliderAndDestroy();
    EXPECT_TRUE(blast.Enabled());
    drone.DisableCollider();
    EXPECT_FALSE(blast.Enabled());
    // 1.2 s of 0.02 s frames.
    Frames(58);
    // After 58 frames, 1.16 s, the drone is still there; four more make 1.24 s and it is gone.
    // Disabling the collider in between does not cancel the removal.
    EXPECT_EQ(Projectiles("Kami").size(), 1U);
    Frames(4);
    EXPECT_TRUE(Projectiles("Kami").empty());
}

}  // namespace

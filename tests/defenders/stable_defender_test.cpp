// The towers that do not turn: the electric beam and its exit rules, the toxic cloud's side of the
// tower and its one cloud, the decelerator's one shell per permission.
#include "battle/Enemy.h"
#include "defenders/DefendersTestSupport.h"
#include "defenders/Projectile.h"
#include "defenders/StableDefender.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using defenderstest::DefendersTest;
using defenderstest::Paths;
using defenderstest::Placed;

// Drives the electric, toxic and decelerator towers mainly through range contacts and reads the
// outcome from their components, their projectiles and the enemies' health. Each scene has one
// tower at (10, 10) and a path node at (10, 0), so enemies near x = 10 count as on the road. The
// tests change something between frames and then step, because contacts and exits arrive only with
// a physics step. Table tests replace engine_ for every case, which destroys the old scene, so
// references into it must be fetched again.
constexpr float kBeamHit = 100 * defenderstest::kFrame;

class ElectricDefenderTest : public DefendersTest {
protected:
    engine::LineRenderer& Beam() { return Get<engine::LineRenderer>("Electric"); }
    engine::AudioSource& Sound() { return Get<engine::AudioSource>("Electric"); }
    engine::ParticleSystem& Sparks() { return Get<engine::ParticleSystem>("Electric/Sparks"); }
    // The tower at (10, 10) with A, B and C in its range; C, the last in the list, is the target.
    void LoadTowerAndThree() {
        // All three stand within 0.5 of the line x = 10, C being 0.2 off, so each could be the
        // target and list order alone makes it C.
        Load({Paths({{10, 0}}), Placed("TestElectricDefender", "Electric", {10, 10}),
              Placed("TestEnemyDummy", "A", {10, 8}), Placed("TestEnemyDummy", "B", {10, 11.5F}),
              Placed("TestEnemyDummy", "C", {9.8F, 12})});
    }
};

TEST_F(ElectricDefenderTest, TheBeamHitsItsTargetOncePerColliderInRange) {
    LoadTowerAndThree();
    Frames();
    // Three colliders give three contacts in one step, and each hurts C by kBeamHit, 100 * 0.02 =
    // 2, which leaves 1000 - 3 * 2 = 994. A and B add contacts but lose nothing.
    EXPECT_NEAR(Get<game::Enemy>("C").currentHealth, 1000 - 3 * kBeamHit, 1e-3);
    EXPECT_EQ(Get<game::Enemy>("A").currentHealth, 1000);
    EXPECT_EQ(Get<game::Enemy>("B").currentHealth, 1000);
    ASSERT_TRUE(Beam().Enabled());
    EXPECT_EQ(Beam().GetPosition(0), engine::Vec3(10, 10.5F, 0));
    EXPECT_EQ(Beam().GetPosition(1), engine::Vec3(9.8F, 12, 0));
    EXPECT_TRUE(Sparks().IsPlaying());
    EXPECT_EQ(Obj("Electric/Sparks").Position(), engine::Vec3(9.8F, 12, 0));
    EXPECT_TRUE(Sound().Enabled());
}

TEST_F(ElectricDefenderTest, EachStepsFirstContactDrawsTheBeamAfreshForWhatChangedSinceTheLast) {
    // Three colliders in range: the first contact of a step draws the beam, the other two only hurt. What
    // changes between two steps must show at the next one.
    struct Case {
        const char* what;
        std::function<void()> change;
        engine::Vec3 from;
        engine::Vec3 to;
        bool soundOn;
    };
    // Each change leaves all three enemies in range, so no exit interferes. The beam starts 0.5
    // above the tower, which gives 10.1 + 0.5 = 10.6 once the tower has moved, and ends at the
    // target's current position.
    const std::vector<Case> cases = {
        {"the target moved",
         [this] {
             Obj("C").SetPosition({10.1F, 11.6F, 0});
         },
         {10, 10.5F, 0},
         {10.1F, 11.6F, 0},
         true},
        {"the tower moved",
         [this] {
             Obj("Electric").SetPosition({10.2F, 10.1F, 0});
         },
         {10.2F, 10.6F, 0},
         {9.8F, 12, 0},
         true},
        {"the line was switched off",
         [this] { Beam().SetEnabled(false); },
         {10, 10.5F, 0},
         {9.8F, 12, 0},
         true},
        // Only a beam that was off switches its sound on.
        {"the sound was switched off",
         [this] { Sound().SetEnabled(false); },
         {10, 10.5F, 0},
         {9.8F, 12, 0},
         false},
    };
    for (const Case& c : cases) {
        engine_ = testsupport::MakeEngine();
        LoadTowerAndThree();
        Frames(2);
        c.change();
        Frames();
        EXPECT_TRUE(Beam().Enabled()) << c.what;
        EXPECT_EQ(Beam().GetPosition(0), c.from) << c.what;
        EXPECT_EQ(Beam().GetPosition(1), c.to) << c.what;
        EXPECT_TRUE(Sparks().IsPlaying()) << c.what;
        EXPECT_EQ(Obj("Electric/Sparks").Position(), c.to) << c.what;
        EXPECT_EQ(Sound().Enabled(), c.soundOn) << c.what;
    }
}

TEST_F(ElectricDefenderTest, OneOfThreeLeavingSwitchesTheBeamOffUntilTheNextStay) {
    LoadTowerAndThree();
    Frames(2);
    Obj("A").SetPosition({10, 2, 0});
    Frames();
    // A is now 8 below the tower. B and C are still in range during this step, yet the beam is off
    // after it: the exit has the last word over the step's stay contacts.
    EXPECT_FALSE(Beam().Enabled());
    EXPECT_FALSE(Sparks().IsPlaying());
    EXPECT_FALSE(Sound().Enabled());
    // The remaining two still hold the range: the next step switches it on again at the target.
    Frames();
    EXPECT_TRUE(Beam().Enabled());
    EXPECT_TRUE(Sparks().IsPlaying());
    EXPECT_TRUE(Sound().Enabled());
    EXPECT_EQ(Beam().GetPosition(1), engine::Vec3(9.8F, 12, 0));
}

TEST_F(ElectricDefenderTest, AnExitSwitchesOffAShownBeamOrAnyBeamWhenNoEnemyIsLeft) {
    struct Case {
        const char* what;
        bool beamShown;
        bool enemyInScene;
        bool switchedOff;
    };
    // An exit acts when the beam is shown or when the scene holds no enemy at all, in range or
    // not. Only the second row meets neither condition, and there sparks and sound keep running.
    const std::vector<Case> cases = {
        {"beam on, enemies left", true, true, true},
        {"beam off, enemies left: nothing changes", false, true, false},
        {"beam off, no enemy left", false, false, true},
        {"beam on, no enemy left", true, false, true},
    };
    for (const Case& c : cases) {
        engine_ = testsupport::MakeEngine();
        std::vector<nlohmann::json> objects = {Paths({{10, 0}}),
                                               Placed("TestElectricDefender", "Electric", {10, 10})};
        if (c.enemyInScene) {
            objects.push_back(Placed("TestEnemyDummy", "FarAway", {30, 30}));
        }
        Load(objects);
        Frames();
        Beam().SetEnabled(c.beamShown);
        // Sparks and sound are switched on by hand, whatever the beam does, so that a switch-off
        // can be seen even in the rows that start without a beam.
        Sparks().Play();
        Sound().SetEnabled(true);
        Get<game::StableDefender>("Electric").OutOfBoundEnemy();
        EXPECT_FALSE(Beam().Enabled()) << c.what;
        EXPECT_EQ(Sparks().IsPlaying(), !c.switchedOff) << c.what;
        EXPECT_EQ(Sound().Enabled(), !c.switchedOff) << c.what;
    }
}

TEST_F(ElectricDefenderTest, ABeamWhoseTargetDiedKeepsItsEndPointsUntilTheNextExit) {
    // FarAway is out of range but keeps an enemy in the scene after A has died, so the exit at the
    // end switches the beam off because it is shown, not because no enemy is left.
    Load({Paths({{10, 0}}), Placed("TestElectricDefender", "Electric", {10, 10}),
          Placed("TestEnemyDummy", "A", {10, 8}), Placed("TestEnemyDummy", "FarAway", {30, 30})});
    Frames(2);
    Get<game::Enemy>("A").currentHealth = 0;
    Frames();
    EXPECT_TRUE(Beam().Enabled());
    EXPECT_EQ(Beam().GetPosition(1), engine::Vec3(10, 8, 0));
    // Its collider went with it: that exit arrives with the next step.
    Frames();
    EXPECT_FALSE(Beam().Enabled());
}

class ToxicDefenderTest : public DefendersTest {
protected:
    // The tower stands at (10, 10); its launch point is 1 below it.
    void Place(engine::Vec2 enemy) {
        Load({Paths({{10, 0}}), Placed("TestToxicDefender", "Toxic", {10, 10}),
              Placed("TestEnemyDummy", "Enemy", enemy)});
    }
    int SortingOrder(engine::GameObject& cloud) {
        // The result is dereferenced unchecked, so the cloud must have a SpriteRenderer for this
        // to find.
        return cloud.GetComponentInChildren<engine::SpriteRenderer>()->sortingOrder;
    }
};

TEST_F(ToxicDefenderTest, TheCloudTakesTheSideOfTheTowerItsTargetIsOn) {
    struct Case {
        const char* what;
        float enemyY;
        bool spawns;
        float spawnedY, spawnedRotation;
        int spawnedOrder;
        float settledY;
        int settledOrder;
    };
    // The enemy's height against the tower's decides: 0.6 either way spawns a cloud, while 0.4
    // above and exactly 0.5 below do not. Above, the cloud starts at 9 + 2.1 = 11.1, turned by
    // 180, and settles at 11.28; below, it stays at the launch height of 9. On both sides its
    // sorting order then rises by 3, from 1 to 4 or from 3 to 6.
    const std::vector<Case> cases = {
        {"0.6 above", 10.6F, true, 9 + 2.1F, 180, 1, 9 + 2.28F, 4},
        {"0.6 below", 9.4F, true, 9, 0, 3, 9, 6},
        {"0.4 above: level with the tower", 10.4F, false, 0, 0, 0, 0, 0},
        {"0.5 below: level with the tower", 9.5F, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        engine_ = testsupport::MakeEngine();
        Place({10, c.enemyY});
        // The tower may spawn from its first frame update on, so the cloud comes with the second step.
        Frames(2);
        const std::vector<engine::GameObject*> clouds = Projectiles("ToxicPro");
        if (!c.spawns) {
            Frames(5);
            EXPECT_TRUE(Projectiles("ToxicPro").empty()) << c.what;
            continue;
        }
        ASSERT_EQ(clouds.size(), 1U) << c.what;
        engine::GameObject& cloud = *clouds.front();
        // The cloud has had no frame of its own yet, so these are the values it was spawned with;
        // one frame later it has set its own height and order.
        EXPECT_NEAR(cloud.Position().y, c.spawnedY, 1e-4) << c.what;
        EXPECT_EQ(cloud.Position().x, 10) << c.what;
        EXPECT_EQ(cloud.Rotation(), c.spawnedRotation) << c.what;
        EXPECT_EQ(SortingOrder(cloud), c.spawnedOrder) << c.what;
        EXPECT_EQ(cloud.Parent()->Name(), game::StableDefender::PROJECTILE_HOLDER_NAME) << c.what;
        // From its first frame on the cloud places itself.
        Frames();
        EXPECT_NEAR(cloud.Position().y, c.settledY, 1e-4) << c.what;
        EXPECT_EQ(SortingOrder(cloud), c.settledOrder) << c.what;
        EXPECT_EQ(cloud.Rotation(), c.spawnedRotation) << c.what;
    }
}

TEST_F(ToxicDefenderTest, ANewTargetReAimsTheOneCloudInsteadOfASecond) {
    Place({10, 9.4F});
    Frames(2);
    ASSERT_EQ(Projectiles("ToxicPro").size(), 1U);
    engine::GameObject& cloud = *Projectiles("ToxicPro").front();
    // Later in the enemy list, so it becomes the target.
    game::Enemy& above = SpawnEnemy({10, 10.6F});
    Frames(2);
    ASSERT_EQ(Projectiles("ToxicPro").size(), 1U);
    // The same address means the first cloud was re-aimed, not replaced. The values below are the
    // settled ones for an enemy 0.6 above, although this cloud began at y = 9 with rotation 0.
    EXPECT_EQ(Projectiles("ToxicPro").front(), &cloud);
    EXPECT_EQ(Field(*cloud.GetComponent<game::Projectile>(), "detectedEnemy").at("object"),
              above.Object().Path());
    EXPECT_NEAR(cloud.Position().y, 9 + 2.28F, 1e-4);
    EXPECT_EQ(cloud.Rotation(), 180);
    EXPECT_EQ(SortingOrder(cloud), 4);
}

TEST_F(ToxicDefenderTest, AnExitFromTheRangeEndsTheCloud) {
    Place({10, 9.4F});
    Frames(2);
    ASSERT_EQ(Projectiles("ToxicPro").size(), 1U);
    Obj("Enemy").SetPosition({10, 30, 0});
    Frames();
    // The exit does not remove the cloud at once: after this frame it is still in the scene, with
    // its canDestroyObject field set.
    EXPECT_TRUE(
        Field(*Projectiles("ToxicPro").front()->GetComponent<game::Projectile>(), "canDestroyObject"));
}

class DeceleratorDefenderTest : public DefendersTest {
protected:
    // Runs one frame, so each test begins with the enemy in contact and the attack flag up, but
    // with no shell permitted.
    void SetUp() override {
        Load({Paths({{10, 0}}), Placed("TestDeceDefender", "Dece", {10, 10}),
              Placed("TestEnemyDummy", "Enemy", {10, 8})});
        Frames();
    }
    game::StableDefender& Tower() { return Get<game::StableDefender>("Dece"); }
    bool Attacking() { return Get<engine::Animator>("Dece").GetBool("isAttack"); }
};

TEST_F(DeceleratorDefenderTest, OneShellForEachPermissionAimedWhereTheTargetStood) {
    EXPECT_TRUE(Attacking());
    Frames(5);
    EXPECT_TRUE(Projectiles("DeceleratorPro").empty());

    Tower().AllowDeceleratorProjectile();
    Frames();
    ASSERT_EQ(Projectiles("DeceleratorPro").size(), 1U);
    engine::GameObject& shell = *Projectiles("DeceleratorPro").front();
    EXPECT_EQ(shell.Position(), engine::Vec3(10, 10.5F, 0));
    // nlohmann::json compares integers and floats by value, so the array [10, 8] also matches
    // coordinates saved as floats.
    EXPECT_EQ(Field(*shell.GetComponent<game::Projectile>(), "enemyPlaceForDeceProjectile"),
              nlohmann::json::array({10, 8}));
    // The target walks on (along the road); the shell still flies to where it stood.
    Obj("Enemy").SetPosition({10.4F, 8, 0});
    Frames(5);
    EXPECT_EQ(Projectiles("DeceleratorPro").size(), 1U);
    EXPECT_EQ(Field(*shell.GetComponent<game::Projectile>(), "enemyPlaceForDeceProjectile"),
              nlohmann::json::array({10, 8}));
    EXPECT_TRUE(Attacking());

    Tower().AllowDeceleratorProjectile();
    Frames(3);
    // Projectiles() finds live ones only, so the first shell must still exist here; the three
    // frames also show that the second permission yields just one more.
    EXPECT_EQ(Projectiles("DeceleratorPro").size(), 2U);
}

TEST_F(DeceleratorDefenderTest, ContactsAfterTheShotInTheSameStepRaiseTheAttackFlagAgainAndLaunchNothing) {
    // The step's first contact launches the permitted shell and lowers the flag; every later contact of
    // the same step finds no permission and raises it again.
    for (const int others : {0, 1, 2}) {
        engine_ = testsupport::MakeEngine();
        std::vector<nlohmann::json> objects{Paths({{10, 0}}), Placed("TestDeceDefender", "Dece", {10, 10}),
                                            Placed("TestEnemyDummy", "Enemy", {10, 8})};
        for (int i = 0; i < others; ++i) {
            // The others stand at y = 8.5 and y = 9, on the road and in range, so each adds a
            // contact to the step.
            objects.push_back(Placed("TestEnemyDummy", "Other" + std::to_string(i), {10, 8.5F + 0.5F * i}));
        }
        Load(objects);
        Frames();
        Tower().AllowDeceleratorProjectile();
        testsupport::Step(*engine_, 1, engine::Time::kPhysicsStep);
        EXPECT_EQ(Projectiles("DeceleratorPro").size(), 1U) << others;
        // For the lone enemy the launch is the step's last contact and the flag stays down until
        // the next step, whose contact finds the permission spent and raises it. With one or two
        // others the flag is up again within the same step.
        EXPECT_EQ(Attacking(), others > 0) << others;
        testsupport::Step(*engine_, 1, engine::Time::kPhysicsStep);
        EXPECT_EQ(Projectiles("DeceleratorPro").size(), 1U) << others;
        EXPECT_TRUE(Attacking()) << others;
    }
}

TEST_F(DeceleratorDefenderTest, AnExitBeforeTheNextStayCancelsThePermittedShot) {
    Tower().AllowDeceleratorProjectile();
    // The only collider leaves: that step brings the exit and no stay.
    Obj("Enemy").SetPosition({10, 2, 0});
    Frames();
    EXPECT_FALSE(Attacking());
    EXPECT_FALSE(Field(Tower(), "canFireDeceleratorProjectile"));
    // The new contact raises the attack flag again, but the cancelled permission does not come
    // back with it, so five frames pass without a shell.
    Obj("Enemy").SetPosition({10, 8, 0});
    Frames(5);
    EXPECT_TRUE(Projectiles("DeceleratorPro").empty());
    EXPECT_TRUE(Attacking());
}

}  // namespace

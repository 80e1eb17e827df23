// The fire turret: its barrel's target angle on each side, the alignment tolerance, the turn over the
// top, and the one fire stream at a time.
#include "battle/Enemy.h"
#include "defenders/DefendersTestSupport.h"
#include "defenders/RotatebleDefender.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using defenderstest::DefendersTest;
using defenderstest::Paths;
using defenderstest::Placed;

// A test places the turret and its enemy, writes the turret's angle and side flags with Aim, and
// calls Move once for each step it wants. The state read back is therefore the result of a known
// number of steps.
class RotatebleDefenderTest : public DefendersTest {
protected:
    // A turret at (10, 10) and an enemy 5 away, beyond the range of 3, so that only the calls the test
    // makes turn the barrel.
    void Place(engine::Vec2 offset) {
        Load({Paths({{-20, -20}}), Placed("TestFireDefender", "Fire", {10, 10}),
              Placed("TestEnemyDummy", "Enemy", {10 + offset.x, 10 + offset.y})});
        // Starts everything; the direct calls afterwards see the frame time 0.02.
        Frames();
    }
    game::RotatebleDefender& Turret() { return Get<game::RotatebleDefender>("Fire"); }
    // This writes the turret's fields but not the barrel object, which keeps its old rotation
    // until a Move turns it. Angle and flags should fit together: arti goes with the upper right,
    // eksi with the upper left, and neither with the lower half.
    void Aim(float oldAngle, bool eksi = false, bool arti = false) {
        SetField(Turret(), "oldAngle", oldAngle);
        SetField(Turret(), "eksiYukseksendenArtiYukseksene", eksi);
        SetField(Turret(), "artiYukseksendenEksiYukseksene", arti);
    }
    void Move() { Turret().RotationalMove(&Get<game::Enemy>("Enemy")); }
    float OldAngle() { return Field(Turret(), "oldAngle").get<float>(); }
    // Normalised so that a barrel past the top compares as -178 and not as 182.
    float Barrel() { return engine::math::NormalizeAngle(Obj("Fire/Turret/Barrel").Rotation()); }
    bool Eksi() { return Field(Turret(), "eksiYukseksendenArtiYukseksene").get<bool>(); }
    bool Arti() { return Field(Turret(), "artiYukseksendenEksiYukseksene").get<bool>(); }
    // The field reads as null until the turret has fired a stream.
    bool Fired() { return !Field(Turret(), "projectiles").is_null(); }
};

// Offsets 5 away at the given direction, 0 pointing down and 90 to the right.
engine::Vec2 Towards(float degrees) {
    // For example, 60 gives (4.33, -2.5), below and right, and 150 gives (2.5, 4.33), above and
    // right.
    const float radians = degrees * engine::kDeg2Rad;
    return {5 * std::sin(radians), -5 * std::cos(radians)};
}

TEST_F(RotatebleDefenderTest, EachSideHasItsTargetAngleAndItsFlag) {
    struct Case {
        const char* what;
        engine::Vec2 offset;
        float target;
        bool eksi;
        bool arti;
    };
    const std::vector<Case> cases = {
        {"straight below", {0, -5}, 0, false, false},
        {"straight above counts as right", {0, 5}, 180, false, true},
        {"below and right", Towards(60), 60, false, false},
        {"below and left", Towards(-60), -60, false, false},
        {"above and right", Towards(150), 150, false, true},
        {"above and left", Towards(-150), -150, true, false},
    };
    for (const Case& c : cases) {
        engine_ = testsupport::MakeEngine();
        Place(c.offset);
        // Starting 1 degree short keeps the barrel within the tolerance, so a single Move reaches
        // the target, fires and sets the flags. Aim clears both flags first, so a true one comes
        // from that Move.
        Aim(c.target - 1);
        Move();
        EXPECT_NEAR(Barrel(), c.target, 1e-3) << c.what;
        EXPECT_NEAR(OldAngle(), c.target, 1e-3) << c.what;
        EXPECT_TRUE(Fired()) << c.what;
        EXPECT_EQ(Eksi(), c.eksi) << c.what;
        EXPECT_EQ(Arti(), c.arti) << c.what;
    }
}

// With no height difference the call changes nothing: the stored angle keeps the 30 from Aim, and
// the barrel object is still at its starting 0.
TEST_F(RotatebleDefenderTest, AnEnemyLevelWithTheTurretIsNeitherTrackedNorShot) {
    Place({5, 0});
    Aim(30);
    Move();
    EXPECT_EQ(OldAngle(), 30);
    EXPECT_EQ(Barrel(), 0);
    EXPECT_FALSE(Fired());
}

// 170 degrees per second in 0.02 s: steps of 3.4, aligned within 3.46.
TEST_F(RotatebleDefenderTest, ABarrelWithinTheToleranceAfterItsStepSnapsAndFires) {
    // The tolerance is checked after the step. From -6.8 a step leads to -3.4, within 3.46, so the
    // barrel snaps to 0 and fires. From -6.9 it leads to -3.5, just outside, and the barrel stays
    // there without firing.
    struct Case {
        float start;
        bool snaps;
        float barrel;
    };
    const std::vector<Case> cases = {
        {-6.8F, true, 0}, {-6.9F, false, -3.5F}, {6.8F, true, 0}, {6.9F, false, 3.5F}};
    for (const Case& c : cases) {
        engine_ = testsupport::MakeEngine();
        Place({0, -5});
        Aim(c.start);
        Move();
        EXPECT_NEAR(Barrel(), c.barrel, 1e-4) << "from " << c.start;
        EXPECT_NEAR(OldAngle(), c.barrel, 1e-4) << "from " << c.start;
        EXPECT_EQ(Fired(), c.snaps) << "from " << c.start;
    }
}

TEST_F(RotatebleDefenderTest, ACrossingOverTheTopStepsAcrossTheSeamThenTracksAndFires) {
    struct Case {
        const char* what;
        float start;
        bool eksi;
        bool arti;
        float target;
        std::vector<float> overTheTop;
        std::vector<float> tracking;
    };
    // From 170 to -170 is 20 degrees over the top but 340 the other way. Over the top the steps
    // are 3 degrees: 179 + 3 = 182, which is -178. Then the normal step of 3.4 takes over: -174.6,
    // and next -171.2, which is within the tolerance and snaps to -170.
    const std::vector<Case> cases = {
        {"upper right to upper left", 170, false, true, -170, {173, 176, 179, -178}, {-174.6F, -170}},
        {"upper left to upper right", -170, true, false, 170, {-173, -176, -179, 178}, {174.6F, 170}},
    };
    for (const Case& c : cases) {
        engine_ = testsupport::MakeEngine();
        Place(Towards(c.target));
        Aim(c.start, c.eksi, c.arti);
        for (float expected : c.overTheTop) {
            Move();
            EXPECT_NEAR(OldAngle(), expected, 1e-3) << c.what;
            EXPECT_NEAR(Barrel(), expected, 1e-3) << c.what;
            // During the crossing nothing is fired; the stream has to wait until the barrel tracks
            // the target on its new side.
            EXPECT_FALSE(Fired()) << c.what;
        }
        // Across the seam the flags have swapped.
        EXPECT_EQ(Eksi(), c.arti) << c.what;
        EXPECT_EQ(Arti(), c.eksi) << c.what;
        for (float expected : c.tracking) {
            Move();
            EXPECT_NEAR(Barrel(), expected, 1e-3) << c.what;
        }
        EXPECT_TRUE(Fired()) << c.what;
    }
}

TEST_F(RotatebleDefenderTest, FromAboveRightToBelowTheBarrelTurnsTheDirectWay) {
    Place(Towards(60));
    Aim(150, false, true);
    float previous = 150;
    int calls = 0;
    // The limit of 40 calls ends the loop if the turret fails to fire, so the test fails instead
    // of hanging.
    while (!Fired() && calls < 40) {
        Move();
        ++calls;
        // The angle has to fall with every call, which rules out a way over the top. Both flags
        // are already clear after the first call, because the enemy is below.
        EXPECT_LT(OldAngle(), previous) << "call " << calls;
        EXPECT_FALSE(Eksi());
        EXPECT_FALSE(Arti());
        previous = OldAngle();
    }
    EXPECT_TRUE(Fired());
    EXPECT_NEAR(Barrel(), 60, 1e-3);
    // After 25 steps the barrel is at 65, still 5 away; the 26th brings it to 61.6, and it snaps
    // to 60 in the same call.
    EXPECT_EQ(calls, 26);  // 26 steps of 3.4 bring it within 3.46 of 60
}

TEST_F(RotatebleDefenderTest, EveryColliderInTheRangeTurnsTheBarrelOnceMorePerStep) {
    struct Case {
        std::vector<engine::Vec2> enemies;
        float turned;
    };
    const std::vector<Case> cases = {{{{12, 8.5F}}, 3.4F}, {{{12, 8.5F}, {12.1F, 8.4F}}, 6.8F}};
    for (const Case& c : cases) {
        engine_ = testsupport::MakeEngine();
        std::vector<nlohmann::json> objects = {Paths({{12, 0}}),
                                               Placed("TestFireDefender", "Fire", {10, 10})};
        for (std::size_t i = 0; i < c.enemies.size(); ++i) {
            objects.push_back(Placed("TestEnemyDummy", "Enemy" + std::to_string(i), c.enemies[i]));
        }
        Load(objects);
        Frames();
        EXPECT_NEAR(OldAngle(), c.turned, 1e-4) << c.enemies.size() << " enemies";
        EXPECT_FALSE(Fired());
    }
}

TEST_F(RotatebleDefenderTest, OneStreamAtATimeGluedToTheMuzzleUntilItLosesContact) {
    Load({Paths({{10, 0}, {12, 0}}), Placed("TestFireDefender", "Fire", {10, 10}),
          Placed("TestEnemyDummy", "Enemy", {10, 8})});
    // Straight below and already aligned: the first contact fires.
    Frames();
    const std::vector<engine::GameObject*> first = Projectiles("Fire");
    ASSERT_EQ(first.size(), 1U);
    // The id is kept and not the pointer, because this stream is destroyed later in the test and
    // its pointer could no longer be used.
    const engine::ObjectId stream = first.front()->Id();
    EXPECT_TRUE(first.front()->GetComponent<engine::AudioSource>()->Enabled());
    EXPECT_EQ(first.front()->Parent()->Name(), game::RotatebleDefender::PROJECTILE_HOLDER_NAME);

    Frames(10);
    const std::vector<engine::GameObject*> later = Projectiles("Fire");
    ASSERT_EQ(later.size(), 1U);
    EXPECT_EQ(later.front()->Id(), stream);
    EXPECT_NEAR(later.front()->Position().x, 10, 1e-4);
    EXPECT_NEAR(later.front()->Position().y, 9, 1e-4);
    // It burns from the step after it appeared: 50 per second.
    EXPECT_NEAR(Get<game::Enemy>("Enemy").currentHealth, 1000 - 10 * 50 * defenderstest::kFrame, 1e-3);

    // The enemy steps out of the stream but stays in range: the stream goes, a new one follows it.
    Obj("Enemy").SetPosition({12, 8.5F, 0});
    // The new place is 2.5 from the turret, inside the range of 3, so the turret goes on tracking
    // while the stream, left without contact, is removed within this frame.
    Frames();
    EXPECT_TRUE(Projectiles("Fire").empty());
    int frames = 0;
    // The barrel has about 53 degrees to turn. Fifteen steps of 3.4 make 51 and bring it within
    // the tolerance, so 30 frames leave room to spare.
    while (Projectiles("Fire").empty() && frames < 30) {
        Frames();
        ++frames;
    }
    ASSERT_EQ(Projectiles("Fire").size(), 1U);
    EXPECT_NE(Projectiles("Fire").front()->Id(), stream);
    EXPECT_NEAR(Barrel(), std::atan(2.0F / 1.5F) * engine::kRad2Deg, 1e-3);
}

}  // namespace

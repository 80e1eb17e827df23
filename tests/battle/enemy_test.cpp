// Enemy: the node order with jumps and crossroads, the two endings and what they pay, damage and the
// health bar, poison and slow-down from projectile contacts, and the freeze at speed factor 0.
#include "battle/Enemy.h"

#include "support/TestSupport.h"

#include "level/UIEnvironment.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;
using testsupport::Field;
using testsupport::Find;
using testsupport::Get;
using testsupport::SetField;

// One physics step per frame.
constexpr float kFrame = 0.02F;

// The order of the children is the order of the path, so node index i in a test is element i of
// the vector it passes. Starting from json::array() matters for an empty vector: a default json
// would be null rather than an empty list.
json PathObject(const std::vector<engine::Vec2>& nodes) {
    json children = json::array();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        children.push_back({{"name", "P" + std::to_string(i)}, {"position", {nodes[i].x, nodes[i].y, 0}}});
    }
    return {{"name", "Paths"}, {"tag", "Paths"}, {"children", children}};
}

// Node i stands at x = i, so a test can put the enemy on any node by using the index as its x. A
// count of 4 gives nodes at x = 0, 1, 2 and 3.
std::vector<engine::Vec2> NodesAlongX(int count) {
    std::vector<engine::Vec2> nodes;
    for (int i = 0; i < count; ++i) {
        nodes.push_back({static_cast<float>(i), 0});
    }
    return nodes;
}

json EnemyObject(const std::string& templateName, engine::Vec2 at, float speed, float health = 10) {
    return {{"template", templateName},
            {"name", "Enemy"},
            {"position", {at.x, at.y, 0}},
            {"overrides", {{"", {{"Enemy", {{"speed", speed}, {"startHealth", health}}}}}}}};
}

// A projectile parked away from everything; the test moves it over and away from the enemy by hand.
json ProjectileObject(const std::string& name, json values, engine::Vec2 parked, float radius = 0.5F) {
    // values is the function's own copy, so adding the type here leaves the caller's settings
    // unchanged.
    values["type"] = "Projectile";
    return {{"name", name},
            {"position", {parked.x, parked.y, 0}},
            {"components",
             {values,
              {{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
              {{"type", "CircleCollider2D"}, {"isTrigger", true}, {"radius", radius}}}}};
}

class EnemyTest : public ::testing::Test {
protected:
    // Each scene needs the HUD because coins and health points are read from it; it is appended
    // here so the tests list only what they are about. The ASSERT leaves Load alone, not the test
    // that called it, so a test goes on running after a failed load.
    void Load(json objects) {
        objects.push_back({{"template", "TestHUD"}, {"name", "HUD"}});
        testsupport::LoadScene(*engine, {{"objects", objects}});
        enemy = engine->GetScene().FindFirst<game::Enemy>();
        ASSERT_NE(enemy.Get(), nullptr);
    }

    void Step(int frames = 1) { testsupport::Step(*engine, frames, kFrame); }
    // The tests expect the HUD to start at 100 coins and 10 health points. A paid kill therefore
    // reads 105, and an arrival reads 9.
    int Coins() { return Get<game::UIEnvironment>(*engine, "HUD").GetCoinText(); }
    int Health() { return Get<game::UIEnvironment>(*engine, "HUD").GetHealthText(); }
    // Reads a field of the component by name, which reaches state that has no getter. Once the
    // enemy is destroyed there is nothing to read, so the test is marked as failed and a plain 0
    // is returned instead of going through an empty reference.
    json State(const std::string& name) {
        if (!enemy) {
            ADD_FAILURE() << "the enemy is gone";
            return json(0);
        }
        return Field(*engine, *enemy.Get(), name);
    }
    float Number(const std::string& name) { return State(name).get<float>(); }
    bool Flag(const std::string& name) { return State(name).get<bool>(); }
    engine::GameObject& Object(const std::string& path) { return Find(*engine, path); }
    // Sets the position directly, without travelling between the two places. Contacts that begin
    // or end through the move show up in the next Step, so each check on them needs a Step first.
    void MoveTo(const std::string& path, engine::Vec2 at) { Object(path).SetPosition(engine::Vec3(at)); }

    // Members are destroyed in reverse order, so the reference below goes before the engine whose
    // scene it points into. Keep the engine declared first.
    std::unique_ptr<engine::Engine> engine = testsupport::MakeEngine();
    // Turns false when the enemy is destroyed, which is how the tests notice an ending. Check it
    // after any Step that may end the enemy before using it again.
    engine::Ref<game::Enemy> enemy;
};

// ---- The walk ----

struct NodeCase {
    // Becomes part of the generated test name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    int nodeCount;
    // Used as the x of the starting position, which works because NodesAlongX puts node i at x =
    // i. It doesn't tell the enemy where to begin; setUp must do that with SetSpawnPoint.
    int startNode;
    std::function<void(game::Enemy&)> setUp;
    std::vector<int> expected;
};

class EnemyNodeOrderTest : public EnemyTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(EnemyNodeOrderTest, WalksTheNodesInOrderThenCostsOneHealthPointAndPaysNothing) {
    const NodeCase& c = GetParam();
    Load({PathObject(NodesAlongX(c.nodeCount)),
          EnemyObject("TestEnemy", {static_cast<float>(c.startNode), 0}, 20)});
    // Redirects are set before the first frame, because the first node is chosen as soon as the
    // scene steps.
    c.setUp(*enemy.Get());
    const int coinsBefore = Coins();
    const int healthBefore = Health();

    // Each choice of a node leaves the index just past it; one choice per frame at most.
    std::vector<int> walked;
    int index = State("pathNodeIndex").get<int>();
    // The limit turns an enemy that never arrives into a failed test instead of an endless loop.
    // At speed 20 it covers 0.4 units a frame, so even the 12-node path needs only a small part of
    // the 2000 frames.
    for (int frame = 0; frame < 2000 && enemy; ++frame) {
        Step();
        if (!enemy) {
            break;
        }
        const int now = State("pathNodeIndex").get<int>();
        if (now != index) {
            // The index already points past the chosen node, hence the minus 1. With a jump from 3
            // to 7 the index reads 4 after node 3 and then 8, which records 7 and shows that 4 to
            // 6 were skipped.
            walked.push_back(now - 1);
            index = now;
        }
    }
    EXPECT_FALSE(enemy) << "the enemy never reached the end of its path";
    EXPECT_EQ(walked, c.expected);
    EXPECT_EQ(Health(), healthBefore - 1);
    EXPECT_EQ(Coins(), coinsBefore);
}

// In MakeCrossRoad(2, 3, 5, 9) the walk goes from 2 to 3 and, after 5, on to 9, leaving out 6 to
// 8. With (2, 6, 5, 9) it goes from 2 to 6 and never meets 5, so it carries on through 7 and 8.
// The last case jumps to 9 on a path of 5 nodes: this counts as arriving, so it still costs one
// health point.
INSTANTIATE_TEST_SUITE_P(
    Paths, EnemyNodeOrderTest,
    ::testing::Values(
        NodeCase{"Plain", 6, 0, [](game::Enemy&) {}, {0, 1, 2, 3, 4, 5}},
        NodeCase{"JumpThreeToSeven",
                 10,
                 0,
                 [](game::Enemy& e) { e.SetJumpPathsBetweenIndexes(3, 7); },
                 {0, 1, 2, 3, 7, 8, 9}},
        NodeCase{"SecondPathFromFour", 10, 4, [](game::Enemy& e) { e.SetSpawnPoint(4); }, {4, 5, 6, 7, 8, 9}},
        NodeCase{"FirstBranchRejoinsTheMainWay",
                 12,
                 0,
                 [](game::Enemy& e) { e.MakeCrossRoad(2, 3, 5, 9); },
                 {0, 1, 2, 3, 4, 5, 9, 10, 11}},
        NodeCase{"SecondBranchWalksOn",
                 12,
                 0,
                 [](game::Enemy& e) { e.MakeCrossRoad(2, 6, 5, 9); },
                 {0, 1, 2, 6, 7, 8, 9, 10, 11}},
        NodeCase{"JumpEndingAfterTheForkTakesTheBranchInTheSameChoice",
                 12,
                 0,
                 [](game::Enemy& e) {
                     // The jump leads from 1 to 3, which is the index just after the fork at 2.
                     // The crossroad then applies to that result at once, so 6 follows 1 and node
                     // 3 is never walked.
                     e.SetJumpPathsBetweenIndexes(1, 3);
                     e.MakeCrossRoad(2, 6, 5, 9);
                 },
                 {0, 1, 6, 7, 8, 9, 10, 11}},
        NodeCase{"RedirectPastTheLastNodeEndsThePath",
                 5,
                 0,
                 [](game::Enemy& e) { e.SetJumpPathsBetweenIndexes(2, 9); },
                 {0, 1, 2}}),
    [](const ::testing::TestParamInfo<NodeCase>& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, EachReachedNodeCostsOneFrameWithoutMovement) {
    Load({PathObject(NodesAlongX(4)), EnemyObject("TestEnemy", {0, 0}, 20)});
    int stillFrames = 0;
    int reachedNodes = 0;
    bool hadNode = false;
    while (enemy) {
        // Taken before the frame, because the enemy may no longer exist afterwards.
        const engine::Vec3 before = enemy->Object().Position();
        Step();
        if (!enemy) {
            ++stillFrames;  // the arrival frame moves nothing either
            break;
        }
        // A null target means that no node is being walked to at the end of the frame.
        const bool hasNode = !State("enemyPathTransform").is_null();
        const bool moved = !(enemy->Object().Position() == before);
        if (!moved) {
            ++stillFrames;
        }
        // A node is reached in a frame that ends without one; the first node is reached where it stands.
        if (!hasNode && (hadNode || reachedNodes == 0)) {
            // The second half of the condition is for node 0 only. The enemy stands on it, so it
            // is chosen and reached within one frame and no earlier frame ended with a target.
            ++reachedNodes;
            EXPECT_FALSE(moved) << "the enemy moved in the frame it reached node " << reachedNodes - 1;
        }
        hadNode = hasNode;
    }
    EXPECT_EQ(reachedNodes, 4);
    // Four reached nodes plus the final frame that finds no further node. The frame that chooses
    // the next node already moves, otherwise the count would be higher.
    EXPECT_EQ(stillFrames, 5);
}

TEST_F(EnemyTest, TurnsTowardsItsNodeAtItsTurningRate) {
    Load({PathObject({{0, 0}, {0, 10}}), EnemyObject("TestEnemy", {0, 0}, 1)});
    Step(2);  // node 0 is reached where it stands; the next frame turns by 180 deg/s x 0.02 s
    EXPECT_NEAR(enemy->Object().Rotation(), 3.6F, 1e-3F);
    // At 3.6 degrees a frame the quarter turn takes 25 frames, so 50 also show that the heading
    // stops at 90 and doesn't swing past it. At speed 1 the enemy has covered only about one of
    // the 10 units by then, so it is still heading for the same node.
    Step(50);
    EXPECT_NEAR(enemy->Object().Rotation(), 90.0F, 1e-3F);
    // The health bar is drawn level above the body whatever the body's heading.
    EXPECT_TRUE(Object("Enemy/HealthBar").GetComponent<engine::Canvas>()->keepUpright);
}

// ---- Endings ----

TEST_F(EnemyTest, AKillPaysTheRewardOnce) {
    // With speed 0 and the only node 50 units away the enemy can't arrive, so a change in coins or
    // health can only come from the kill.
    Load({PathObject({{0, 50}}), EnemyObject("TestStillEnemy", {0, 0}, 0)});
    Step();
    enemy->TakeDamege(25);
    Step();
    EXPECT_EQ(Coins(), 105);
    EXPECT_FALSE(enemy);
    Step(10);
    EXPECT_EQ(Coins(), 105);
    EXPECT_EQ(Health(), 10);
}

TEST_F(EnemyTest, DeathAndArrivalInTheSameFramePayAndCostBoth) {
    // One node where the enemy stands: the first frame reaches it, the second finds no further node.
    Load({PathObject({{0, 0}}), EnemyObject("TestEnemy", {0, 0}, 2)});
    Step();
    // The enemy must outlive the frame in which it reaches the last node, since the next line uses
    // it.
    ASSERT_TRUE(enemy);
    enemy->TakeDamege(10);
    Step();
    EXPECT_FALSE(enemy);
    EXPECT_EQ(Coins(), 105);
    EXPECT_EQ(Health(), 9);
    Step(5);
    EXPECT_EQ(Coins(), 105);
    EXPECT_EQ(Health(), 9);
}

TEST_F(EnemyTest, ADroneBlastKillsAndPaysInTheFrameOfTheContact) {
    Load({PathObject({{0, 50}}), EnemyObject("TestStillEnemy", {0, 0}, 0),
          ProjectileObject("KamiTest", {{"kamikazeDamage", 30}}, {40, 40})});
    Step();
    MoveTo("KamiTest", {0, 0});
    // The contact is handled before the death check of the same frame, so one Step both kills and
    // pays. Poison damage falls after that check and therefore pays a frame later.
    Step();
    EXPECT_EQ(Coins(), 105);
    EXPECT_FALSE(enemy);
}

TEST_F(EnemyTest, ItsOwnPoisonKillPaysInTheNextFrame) {
    Load({PathObject({{0, 50}}), EnemyObject("TestStillEnemy", {0, 0}, 0)});
    Step();
    // Setting the fields by hand starts the poison without a projectile, so no contact damage
    // mixes into the sum. Poison works at half strength: 1000 x 0.02 s x 0.5 takes 10 health in
    // one frame, exactly what the enemy has.
    SetField(*engine, *enemy.Get(), "canStopToxicEffect", false);
    SetField(*engine, *enemy.Get(), "effectOfToxic", true);
    SetField(*engine, *enemy.Get(), "toxicEffectDamage", 1000);
    SetField(*engine, *enemy.Get(), "toxicEffectDestroyTime", 5);
    Step();  // the poison step comes after the death check
    EXPECT_LE(enemy->currentHealth, 0);
    EXPECT_EQ(Coins(), 100);
    Step();
    EXPECT_EQ(Coins(), 105);
    EXPECT_FALSE(enemy);
}

// ---- Damage and the health bar ----

TEST_F(EnemyTest, TheHealthBarShowsAtTheFirstDamageAndADeadEnemyTakesNoMore) {
    Load({PathObject({{0, 50}}), EnemyObject("TestStillEnemy", {0, 0}, 0)});
    Step();
    EXPECT_FALSE(Object("Enemy/HealthBar/Back").ActiveSelf());
    enemy->TakeDamege(2.5F);
    EXPECT_TRUE(Object("Enemy/HealthBar/Back").ActiveSelf());
    EXPECT_FLOAT_EQ(Get<engine::Image>(*engine, "Enemy/HealthBar/Back/Fill").FillAmount(), 0.75F);
    // Health isn't clamped at zero: 7.5 - 20 leaves -12.5. No frame runs between these calls, so
    // the dead enemy is still there to receive the next hit, which must change nothing.
    enemy->TakeDamege(20);
    EXPECT_FLOAT_EQ(enemy->currentHealth, -12.5F);
    enemy->TakeDamege(5);
    EXPECT_FLOAT_EQ(enemy->currentHealth, -12.5F);
    // Any value up to zero is accepted, so the test doesn't fix whether the bar clamps a negative
    // fill.
    EXPECT_LE(Get<engine::Image>(*engine, "Enemy/HealthBar/Back/Fill").FillAmount(), 0.0F);
}

TEST_F(EnemyTest, AddHealthAsPercentRaisesBothFullAndCurrentHealth) {
    Load({PathObject({{0, 50}}), EnemyObject("TestStillEnemy", {0, 0}, 0)});
    // 30 percent of 10 adds 3. The call comes before the first frame, and the check after Step
    // makes sure that the enemy then starts with the raised health and not with 10.
    enemy->AddHealthAsPercent(30);
    EXPECT_FLOAT_EQ(enemy->getHealth(), 13.0F);
    Step();
    EXPECT_FLOAT_EQ(enemy->currentHealth, 13.0F);
}

// ---- Poison ----

class EnemyPoisonTest : public EnemyTest {
protected:
    // The two clouds differ in damage, 4 against 6, so toxicEffectDamage tells which of them
    // caused the poison. Both poison for 1 second, which is 50 frames, and the tests wait 60 to be
    // past the end.
    void SetUp() override {
        // Sturdy enough to outlast the clouds' own contact damage.
        Load({PathObject({{0, 50}}), EnemyObject("TestStillEnemy", {0, 0}, 0, 1000),
              ProjectileObject("ToxicProTestA", {{"toxicSmokeDamage", 4}, {"toxicEffectDestroyTime", 1}},
                               {40, 40}),
              ProjectileObject("ToxicProTestB", {{"toxicSmokeDamage", 6}, {"toxicEffectDestroyTime", 1}},
                               {-40, 40})});
        Step();
    }
    bool CloudPlaying() { return Get<engine::ParticleSystem>(*engine, "Enemy/Poison").IsPlaying(); }
};

TEST_F(EnemyPoisonTest, EnteringACloudShowsItOnlyAndLeavingStartsHalfStrengthPoison) {
    EXPECT_TRUE(Flag("canStopToxicEffect"));
    MoveTo("ToxicProTestA", {0, 0});
    Step(10);
    EXPECT_FALSE(Flag("canStopToxicEffect"));
    EXPECT_FALSE(Flag("effectOfToxic"));
    EXPECT_TRUE(CloudPlaying());
    EXPECT_FLOAT_EQ(Number("currentToxicTimer"), 0.0F);

    MoveTo("ToxicProTestA", {40, 40});
    Step();
    EXPECT_TRUE(Flag("effectOfToxic"));
    EXPECT_FLOAT_EQ(Number("toxicEffectDamage"), 4.0F);
    const float before = enemy->currentHealth;
    Step();
    // One frame takes 4 x 0.02 x 0.5 = 0.04 health. Near 1000 neighbouring float values lie about
    // 0.00006 apart, so a much tighter tolerance would fail on rounding alone.
    EXPECT_NEAR(before - enemy->currentHealth, 4.0F * kFrame * 0.5F, 1e-4F);

    // The poisoning lasts its destroy time from the exit, then everything is back at rest.
    Step(60);
    EXPECT_TRUE(Flag("canStopToxicEffect"));
    EXPECT_FALSE(Flag("effectOfToxic"));
    EXPECT_FLOAT_EQ(Number("currentToxicTimer"), 0.0F);
    EXPECT_FALSE(CloudPlaying());
    const float rested = enemy->currentHealth;
    Step(20);
    EXPECT_FLOAT_EQ(enemy->currentHealth, rested);
}

TEST_F(EnemyPoisonTest, BeingInsideACloudHoldsThePoisonTimerAtZero) {
    MoveTo("ToxicProTestA", {0, 0});
    Step();
    MoveTo("ToxicProTestA", {40, 40});
    // The frame of the exit counts too, so ten frames give a timer of 0.2.
    Step(10);
    EXPECT_NEAR(Number("currentToxicTimer"), 10 * kFrame, 1e-4F);

    MoveTo("ToxicProTestB", {0, 0});
    // 100 frames are 2 seconds, twice the poison's duration. Without the reset inside the cloud
    // the poison from the first one would run out during this loop.
    for (int frame = 0; frame < 100; ++frame) {
        Step();
        // Each physics step inside sets it to 0; the frame's poison step then adds its frame time.
        ASSERT_NEAR(Number("currentToxicTimer"), kFrame, 1e-5F) << "frame " << frame;
    }
    EXPECT_TRUE(Flag("effectOfToxic"));

    MoveTo("ToxicProTestB", {-40, 40});
    Step();
    EXPECT_FLOAT_EQ(Number("toxicEffectDamage"), 6.0F);
    Step(60);
    EXPECT_FALSE(Flag("effectOfToxic"));
    EXPECT_TRUE(Flag("canStopToxicEffect"));
}

TEST_F(EnemyPoisonTest, ACloudDestroyedAroundTheEnemyStopsItsSmokeAndPoisonsNothing) {
    MoveTo("ToxicProTestA", {0, 0});
    Step(3);
    ASSERT_TRUE(CloudPlaying());
    // Destroying the cloud must not count as leaving it: no poison starts, yet the smoke has to
    // stop although no exit will come to end it.
    engine->GetScene().Destroy(&Object("ToxicProTestA"));
    Step(2);
    EXPECT_FALSE(Flag("effectOfToxic"));
    EXPECT_TRUE(Flag("canStopToxicEffect"));
    EXPECT_FALSE(CloudPlaying());
    const float after = enemy->currentHealth;
    Step(60);
    EXPECT_FLOAT_EQ(enemy->currentHealth, after);
}

TEST_F(EnemyPoisonTest, ACloudDestroyedWhileAnotherHoldsTheEnemyLeavesTheOthersSmoke) {
    MoveTo("ToxicProTestA", {0, 0});
    MoveTo("ToxicProTestB", {0, 0});
    Step(3);
    engine->GetScene().Destroy(&Object("ToxicProTestA"));
    Step(2);
    // The flag stays false because the other cloud still holds the enemy. Leaving that one then
    // poisons with its own 6, which shows that the destroyed cloud left nothing behind.
    EXPECT_FALSE(Flag("canStopToxicEffect"));
    EXPECT_TRUE(CloudPlaying());
    EXPECT_FALSE(Flag("effectOfToxic"));

    MoveTo("ToxicProTestB", {-40, 40});
    Step();
    EXPECT_TRUE(Flag("effectOfToxic"));
    EXPECT_FLOAT_EQ(Number("toxicEffectDamage"), 6.0F);
}

TEST_F(EnemyPoisonTest, ACloudSwitchedOffAroundTheEnemyStillExistsAndPoisonsLikeLeavingIt) {
    MoveTo("ToxicProTestA", {0, 0});
    Step(3);
    Object("ToxicProTestA").SetActive(false);
    Step(2);
    EXPECT_TRUE(Flag("effectOfToxic"));
    EXPECT_FLOAT_EQ(Number("toxicEffectDamage"), 4.0F);
}

// ---- Slow-down ----

struct SlowCase {
    const char* name;
    // Percentage taken off the speed while the slow-down lasts.
    float rate;
    // Distance expected per slowed frame. The walker covers 2 x 0.02 = 0.04 normally, so 50
    // percent leaves 0.02; 150 percent would give -0.02 if the speed weren't held at zero.
    float slowedStep;
};

class EnemySlowDownTest : public EnemyTest, public ::testing::WithParamInterface<SlowCase> {
protected:
    // The first shell's rate varies by test, while the second one always stops the enemy
    // completely, so the two are easy to tell apart. The far node is 100 units away, or 2500
    // frames at full speed, so no arrival disturbs the measurements.
    void LoadWalker(float firstRate = 50) {
        const json first = {{"deceleratorDamage", 1},
                            {"enemySlowDownTime", 1},
                            {"enemySlowDownRate", firstRate},
                            {"speed", 0}};
        const json second = {
            {"deceleratorDamage", 1}, {"enemySlowDownTime", 1}, {"enemySlowDownRate", 100}, {"speed", 0}};
        Load({PathObject({{0, 0}, {100, 0}}), EnemyObject("TestEnemy", {0, 0}, 2),
              ProjectileObject("DeceleratorProTest1", first, {40, -40}, 1),
              ProjectileObject("DeceleratorProTest2", second, {-40, -40}, 1)});
        Step(5);
    }
    // Hits the enemy with a shell for one frame.
    void Hit(const std::string& shell) {
        // The parking place is read before the move so that the shell can go back to it. Without
        // the return, the walking enemy would stay in contact with it.
        const engine::Vec2 parked = Object(shell).Position().XY();
        MoveTo(shell, enemy->Object().Position().XY());
        Step();
        MoveTo(shell, parked);
    }
    // Runs a frame itself, so each measurement also uses up slow-down time and has to be counted
    // in the timings.
    float StepDistance() {
        const float before = enemy->Object().Position().x;
        Step();
        return enemy->Object().Position().x - before;
    }
};

TEST_P(EnemySlowDownTest, ASlowDownReducesTheSpeedForItsTimeThenEnds) {
    LoadWalker(GetParam().rate);
    EXPECT_NEAR(StepDistance(), 2 * kFrame, 1e-5F);
    Hit("DeceleratorProTest1");
    EXPECT_FLOAT_EQ(enemy->currentHealth, 9.0F);
    EXPECT_NEAR(StepDistance(), GetParam().slowedStep, 1e-5F);
    Step(20);
    EXPECT_NEAR(StepDistance(), GetParam().slowedStep, 1e-5F);
    // With the frames above this makes about 63 since the hit, or 1.26 s, safely past the 1 second
    // that the slow-down lasts. The earlier check falls at about 0.46 s.
    Step(40);
    EXPECT_FALSE(Flag("effectOfSlowDown"));
    EXPECT_NEAR(StepDistance(), 2 * kFrame, 1e-5F);
}

INSTANTIATE_TEST_SUITE_P(Rates, EnemySlowDownTest,
                         ::testing::Values(SlowCase{"FiftyHalves", 50, kFrame},
                                           SlowCase{"HundredStops", 100, 0},
                                           SlowCase{"AboveHundredStopsWithoutWalkingBack", 150, 0}),
                         [](const ::testing::TestParamInfo<SlowCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(EnemySlowDownTest, ASecondHitRestartsTheSlowDownWithItsOwnValues) {
    LoadWalker();
    Hit("DeceleratorProTest1");
    Step(30);
    EXPECT_NEAR(StepDistance(), kFrame, 1e-5F);
    Hit("DeceleratorProTest2");
    EXPECT_NEAR(StepDistance(), 0.0F, 1e-6F);
    // The first slow-down would have ended by now; the second one holds for its own full time.
    Step(40);
    EXPECT_NEAR(StepDistance(), 0.0F, 1e-6F);
    Step(20);
    EXPECT_NEAR(StepDistance(), 2 * kFrame, 1e-5F);
}

// ---- Speed factor 0 ----

TEST_F(EnemyTest, SpeedFactorZeroFreezesWalkingTurningPoisonAndSlowDown) {
    Load({PathObject({{0, 0}, {0, 10}}), EnemyObject("TestEnemy", {0, 0}, 2)});
    Step(3);
    SetField(*engine, *enemy.Get(), "canStopToxicEffect", false);
    SetField(*engine, *enemy.Get(), "effectOfToxic", true);
    SetField(*engine, *enemy.Get(), "toxicEffectDamage", 10);
    SetField(*engine, *enemy.Get(), "toxicEffectDestroyTime", 5);
    SetField(*engine, *enemy.Get(), "effectOfSlowDown", true);
    SetField(*engine, *enemy.Get(), "slowDownEffectDestroyTime", 5);
    SetField(*engine, *enemy.Get(), "slowDownRate", 50);
    // One normal frame gets both effects running before time stops, so the checks compare timers
    // in progress. The enemy is also still in the middle of its turn, so a turn that went on would
    // show.
    Step();

    engine->GetTime().SetTimeScale(0);
    const engine::Vec3 position = enemy->Object().Position();
    const float rotation = enemy->Object().Rotation();
    const float health = enemy->currentHealth;
    const float toxicTimer = Number("currentToxicTimer");
    const float slowTimer = Number("currentSlowDownTime");
    Step(50);
    EXPECT_EQ(enemy->Object().Position(), position);
    EXPECT_FLOAT_EQ(enemy->Object().Rotation(), rotation);
    EXPECT_FLOAT_EQ(enemy->currentHealth, health);
    EXPECT_FLOAT_EQ(Number("currentToxicTimer"), toxicTimer);
    EXPECT_FLOAT_EQ(Number("currentSlowDownTime"), slowTimer);

    engine->GetTime().SetTimeScale(1);
    // Resuming must pick up where things stopped: one frame is enough for the enemy to walk on and
    // for the poison to take health again.
    Step();
    EXPECT_GT(enemy->Object().Position().y, position.y);
    EXPECT_LT(enemy->currentHealth, health);
}

// ---- The shipped enemy templates ----

TEST(EnemyTemplatesTest, EachTemplateCarriesItsPartsAndTheKindsRankByToughness) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    // Listed from fastest and most fragile to slowest and toughest. The two order checks at the
    // end rely on this sequence, so a new kind has to go in at its proper rank.
    const std::vector<std::string> kinds = {"EnemyRunner", "EnemyGrunt", "EnemyTank", "EnemyBoss"};
    json objects = json::array({PathObject({{0, 50}})});
    for (const std::string& kind : kinds) {
        objects.push_back({{"template", kind}, {"name", kind}});
    }
    testsupport::LoadScene(*engine, {{"objects", objects}});
    testsupport::Step(*engine, 1, kFrame);

    std::vector<float> speeds;
    std::vector<float> healths;
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        auto& enemy = Get<game::Enemy>(*engine, kind);
        speeds.push_back(enemy.getSpeed());
        healths.push_back(enemy.getHealth());
        EXPECT_GT(enemy.coinReward, 0);
        auto* body = Find(*engine, kind).GetComponent<engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->bodyType, engine::BodyType::Kinematic);
        auto* collider = Find(*engine, kind).GetComponent<engine::CircleCollider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->isTrigger);
        EXPECT_FALSE(Get<engine::SpriteRenderer>(*engine, kind + "/Body").sprite.Name().empty());
        EXPECT_EQ(Get<engine::Canvas>(*engine, kind + "/HealthBar").renderMode, engine::CanvasMode::World);
        EXPECT_FALSE(Field(*engine, enemy, "healthBackGround")["active"].get<bool>());
        EXPECT_EQ(Get<engine::Image>(*engine, kind + "/HealthBar/Back/Fill").fillMethod,
                  engine::FillMethod::Horizontal);
        EXPECT_FALSE(Get<engine::ParticleSystem>(*engine, kind + "/Poison").IsPlaying());
    }
    // Reading the speeds backwards turns "never rising" into the ascending order that is_sorted
    // tests. Equal neighbours pass, here and in the health check.
    EXPECT_TRUE(std::is_sorted(speeds.rbegin(), speeds.rend()))
        << "the runner is the fastest, the boss the slowest";
    EXPECT_TRUE(std::is_sorted(healths.begin(), healths.end())) << "the runner is the most fragile";
}

}  // namespace

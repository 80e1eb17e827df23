// Range detection shared by the defenders: the path point list, the circle and box range tests, the
// road-aligned target choice, and which contacts make a defender choose again.
#include "defenders/Defender.h"

#include "battle/Enemy.h"
#include "defenders/DefendersTestSupport.h"
#include "defenders/Targeting.h"
#include "level/Road.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using defenderstest::DefendersTest;
using defenderstest::Paths;
using defenderstest::Placed;

// Checks how a defender finds its target, first piece by piece and then in running frames. The
// earlier tests call RoadPoints, InRange and RoadAlignedTarget directly and compare the results
// with tables of positions. The pieces chain: InRange yields one slot per enemy, and
// RoadAlignedTarget picks from such slots using the points RoadPoints found. The last two tests
// let the physics run and read the number of contacts from the health an enemy has lost.
class DefenderTest : public DefendersTest {};

// An inactive object hides its whole subtree: P1a is not switched off itself, yet it is missing
// because P1 is. A branch is finished before the next sibling starts, hence P2, P2a, P2b and only
// then P3. The scene is written out because Paths() builds just a flat row of nodes.
TEST_F(DefenderTest, PathPointListIsThePathObjectThenItsActiveObjectsDepthFirst) {
    Load({{{"name", "Paths"},
           {"tag", "Paths"},
           {"children",
            {{{"name", "P0"}, {"children", {{{"name", "P0a"}}}}},
             {{"name", "P1"}, {"active", false}, {"children", {{{"name", "P1a"}}}}},
             {{"name", "P2"}, {"children", {{{"name", "P2a"}, {"children", {{{"name", "P2b"}}}}}}}},
             {{"name", "P3"}}}}}});
    std::vector<std::string> names;
    for (const auto& point : game::RoadPoints(Scene())) {
        names.push_back(point->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Paths", "P0", "P0a", "P2", "P2a", "P2b", "P3"}));
}

TEST_F(DefenderTest, PathPointListIsEmptyWithoutAPathObject) {
    // Nothing here is named or tagged Paths, so a child named like a node is not enough to make a
    // path point.
    Load({{{"name", "Road"}, {"children", {{{"name", "P0"}}}}}});
    EXPECT_TRUE(game::RoadPoints(Scene()).empty());
}

TEST_F(DefenderTest, CircleRangeUsesTheAuthoredRadiusStrictlyWhateverTheScale) {
    Load({Placed("TestElectricDefender", "Electric", {10, 10})});
    engine::GameObject& defender = Obj("Electric");
    // Doubled in size: the physics shape reaches 6, the range test still 3.
    defender.SetLocalScale({2, 2, 1});
    struct Case {
        engine::Vec2 at;
        bool inRange;
    };
    // The tower at (10, 10) has a radius of 3, so (13, 10) and (10, 7), exactly 3 away, are
    // outside. (14, 10) is 4 away: within the doubled physics shape, but not within the range
    // test. (8.2, 8.2) is 1.8 off on both axes, about 2.55 in a straight line, and inside.
    const std::vector<Case> cases = {
        {{12.99F, 10}, true}, {{13, 10}, false}, {{10, 7}, false}, {{14, 10}, false}, {{8.2F, 8.2F}, true}};
    std::vector<game::Enemy*> enemies;
    for (const Case& c : cases) {
        enemies.push_back(&SpawnEnemy(c.at));
    }
    const std::vector<game::Enemy*> inRange = game::InRange(defender, enemies);
    // InRange keeps the length and order of its input, with null for an enemy out of range; the
    // loop below indexes by case and relies on it.
    ASSERT_EQ(inRange.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(inRange[i] != nullptr, cases[i].inRange)
            << "enemy at " << cases[i].at.x << ", " << cases[i].at.y;
        if (inRange[i] != nullptr) {
            EXPECT_EQ(inRange[i], enemies[i]);
        }
    }
}

TEST_F(DefenderTest, BoxRangeTakesTheOffsetSizeAndScaleIntoAccount) {
    Load({Placed("TestToxicDefender", "Toxic", {10, 10})});
    engine::GameObject& defender = Obj("Toxic");
    auto& box = Get<engine::BoxCollider2D>("Toxic");
    box.size = {2, 2};
    box.offset = {1, 0};
    // Twice as wide: the box covers x from 10 to 14 and y from 9 to 11.
    defender.SetLocalScale({2, 1, 1});
    struct Case {
        engine::Vec2 at;
        bool inRange;
    };
    // The offset is scaled too: the centre is at x = 10 + 1 * 2 = 12 and the half width is 2 * 2 /
    // 2 = 2. Unlike the circle, the box includes its edge, so the corners (10, 9) and (14, 11) are
    // inside.
    const std::vector<Case> cases = {{{13.9F, 10.9F}, true}, {{10, 9}, true},       {{14, 11}, true},
                                     {{14.1F, 10}, false},   {{9.9F, 10}, false},   {{12, 11.1F}, false},
                                     {{12, 8.9F}, false},    {{11.5F, 10.5F}, true}};
    std::vector<game::Enemy*> enemies;
    for (const Case& c : cases) {
        enemies.push_back(&SpawnEnemy(c.at));
    }
    const std::vector<game::Enemy*> inRange = game::InRange(defender, enemies);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(inRange[i] != nullptr, cases[i].inRange)
            << "enemy at " << cases[i].at.x << ", " << cases[i].at.y;
    }
}

TEST_F(DefenderTest, RoadAlignedChoiceTakesTheLastEnemyOnALineThroughAPathPoint) {
    // The nodes draw the lines x = 2, y = 2 and y = 8.
    Load({Paths({{2, 2}, {2, 8}})});
    const auto points = game::RoadPoints(Scene());
    struct Case {
        const char* what;
        std::vector<engine::Vec2> enemies;  // in list order
        std::vector<bool> inRange;
        int chosen;  // index into enemies, -1 for none
    };
    // The limit of 0.5 is inclusive and one axis is enough: (2.5, 5) is exactly 0.5 from x = 2. In
    // the sixth case each enemy misses its nearest line by 0.51. RoadAlignedTarget is given no
    // defender position, so list order decides, not nearness.
    const std::vector<Case> cases = {
        {"two aligned: the later one", {{2, 5}, {7, 8}}, {true, true}, 1},
        {"the later one is off the road", {{2, 5}, {5, 5}}, {true, true}, 0},
        {"the later one is out of range", {{2, 5}, {7, 8}}, {true, false}, 0},
        {"0.5 away on x is on the road", {{5, 5}, {2.5F, 5}}, {true, true}, 1},
        {"0.5 away on y is on the road", {{5, 5}, {6, 7.5F}}, {true, true}, 1},
        {"just over 0.5 on both axes is not", {{2.51F, 5}, {5, 8.51F}, {5, 1.49F}}, {true, true, true}, -1},
        {"nobody in range", {{2, 5}}, {false}, -1},
    };
    for (const Case& c : cases) {
        std::vector<game::Enemy*> inRange;
        std::vector<game::Enemy*> spawned;
        for (std::size_t i = 0; i < c.enemies.size(); ++i) {
            game::Enemy& enemy = SpawnEnemy(c.enemies[i]);
            spawned.push_back(&enemy);
            inRange.push_back(c.inRange[i] ? &enemy : nullptr);
        }
        // Starts false, so the true expected when no enemy qualifies must come from the call.
        bool canSelectNewEnemy = false;
        game::Enemy* target = game::RoadAlignedTarget(inRange, points, canSelectNewEnemy);
        if (c.chosen < 0) {
            EXPECT_EQ(target, nullptr) << c.what;
            EXPECT_TRUE(canSelectNewEnemy) << c.what;
        } else {
            EXPECT_EQ(target, spawned[static_cast<std::size_t>(c.chosen)]) << c.what;
            EXPECT_FALSE(canSelectNewEnemy) << c.what;
        }
        for (game::Enemy* enemy : spawned) {
            Scene().Destroy(&enemy->Object());
        }
        Frames();
    }
}

// The electric beam hurts its target once per stay contact, so its damage counts the contacts.
TEST_F(DefenderTest, AnyColliderInTheRangeMakesTheDefenderChooseAgain) {
    struct Case {
        const char* what;
        std::vector<nlohmann::json> extra;
        int contacts;
    };
    // A contact costs 100 * 0.02 = 2 health: the target ends at 998 alone and at 996 with one more
    // collider. The other tower is 5.5 away, so the two ranges overlap, but the target is about
    // 5.7 from it and out of its reach. The second enemy comes later in the list but is 2 off the
    // line x = 10, so it does not become the target.
    const std::vector<Case> cases = {
        {"the enemy alone", {}, 1},
        // Inside the range, well away from the enemy.
        {"a toxic cloud", {Placed("TestToxicProCloud", "ToxicProCloud", {11.5F, 11.5F})}, 2},
        {"another defender's range", {Placed("TestElectricDefender", "OtherElectric", {15.5F, 10})}, 2},
        {"a second enemy", {Placed("TestEnemyDummy", "Second", {8, 10.5F})}, 2},
    };
    for (const Case& c : cases) {
        engine_ = testsupport::MakeEngine();
        std::vector<nlohmann::json> objects = {Paths({{10, 0}}),
                                               Placed("TestElectricDefender", "Electric", {10, 10}),
                                               Placed("TestEnemyDummy", "Target", {10, 8.5F})};
        objects.insert(objects.end(), c.extra.begin(), c.extra.end());
        Load(objects);
        Frames();
        const float perContact = 100 * defenderstest::kFrame;
        EXPECT_NEAR(Get<game::Enemy>("Target").currentHealth,
                    1000 - perContact * static_cast<float>(c.contacts), 1e-3)
            << c.what;
    }
}

// A copy of a defender that has already fought drives its own behaviour: each of the two ranges hurts
// only the enemy inside it, once per contact.
TEST_F(DefenderTest, ACopyOfAFightingDefenderDrivesItsOwnBehaviour) {
    Load({Paths({{10, 0}, {30, 0}}), Placed("TestElectricDefender", "Electric", {10, 10}),
          Placed("TestEnemyDummy", "Target", {10, 8.5F}), Placed("TestEnemyDummy", "Second", {30, 28.5F})});
    Frames();
    // Read before the copy exists, so the hit of the first frame stays out of the comparison. Over
    // the next two frames each enemy must lose 2 * 2 = 4; a copy still tied to the original's
    // state could hurt the wrong enemy or none.
    const float targetBefore = Get<game::Enemy>("Target").currentHealth;
    ASSERT_LT(targetBefore, 1000);
    Scene().Instantiate(Obj("Electric"), {30, 30, 0}, 0);
    Frames(2);
    const float perContact = 100 * defenderstest::kFrame;
    const float targetLost = targetBefore - Get<game::Enemy>("Target").currentHealth;
    const float secondLost = 1000 - Get<game::Enemy>("Second").currentHealth;
    EXPECT_NEAR(targetLost, 2 * perContact, 1e-3);
    EXPECT_NEAR(secondLost, 2 * perContact, 1e-3);
}

}  // namespace

// A behaviour works out its target once per physics step and gives the same answer to the step's later
// stay contacts. That answer must always be the one a fresh choice would give: these cases change, between
// two contacts of one step, everything the choice is made from, and check the second answer against the
// in-range filter and the road-aligned choice run afresh.
#include "battle/Enemy.h"
#include "defenders/Defender.h"
#include "defenders/DefendersTestSupport.h"
#include "defenders/EnemyPositions.h"
#include "defenders/RotatebleDefender.h"
#include "defenders/StableDefender.h"
#include "defenders/Targeting.h"
#include "level/Road.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using defenderstest::DefendersTest;
using defenderstest::Paths;
using defenderstest::Placed;

// The two behaviours that choose through the range contacts, each read through its own target field.
struct Tower {
    const char* templateName;
    const char* name;
    std::function<const engine::Component&(engine::GameObject&)> behaviour;
};

const std::vector<Tower>& Towers() {
    static const std::vector<Tower> towers = {
        {"TestElectricDefender", "Electric",
         [](engine::GameObject& object) -> const engine::Component& {
             return *object.GetComponent<game::StableDefender>();
         }},
        {"TestFireDefender", "Fire",
         [](engine::GameObject& object) -> const engine::Component& {
             return *object.GetComponent<game::RotatebleDefender>();
         }},
    };
    return towers;
}

class TargetChoiceTest : public DefendersTest {
protected:
    // The tower at (10, 10), range 3, and a road through y = 10.
    void Build(const Tower& tower = Towers().front()) {
        tower_ = &tower;
        Load({Paths({{0, 10}}), Placed(tower.templateName, tower.name, {10, 10})});
    }
    engine::GameObject& Defender() { return Obj(tower_->name); }
    game::Enemy& Enemy(const std::string& name, engine::Vec2 at, bool active = true) {
        game::Enemy& enemy = SpawnEnemy(at);
        enemy.Object().SetName(name);
        enemy.Object().SetActive(active);
        return enemy;
    }
    // One stay contact of the defender's range, delivered as the physics does (or, with inPhysics false,
    // between two steps).
    std::string StayContact(bool inPhysics = true) {
        engine::GameObject& defender = Defender();
        engine_->GetTime().SetInPhysics(inPhysics);
        defender.GetComponent<game::Defender>()->OnTriggerStay2D(
            *defender.GetComponent<engine::CircleCollider2D>());
        engine_->GetTime().SetInPhysics(false);
        return Named(Field(tower_->behaviour(defender), "detectedEnemy"));
    }
    // What the choice gives when worked out from scratch.
    std::string Fresh() {
        bool latch = true;
        const game::Enemy* target = game::RoadAlignedTarget(
            game::InRange(Defender(), Scene().FindAll<game::Enemy>()), game::RoadPoints(Scene()), latch);
        return target == nullptr ? std::string() : target->Object().Path();
    }

private:
    const Tower* tower_ = nullptr;
};

TEST_F(TargetChoiceTest, ALaterContactOfTheSameStepSeesEveryChangeSinceTheFirst) {
    struct Case {
        const char* what;
        std::function<void()> before;  // the scene at the first contact
        std::function<void()> change;  // between the two contacts
        std::string first;
        std::string second;
    };
    const std::vector<Case> cases = {
        {"nothing changed",
         [this] {
             Enemy("A", {11, 10});
             Enemy("B", {9, 10});
         },
         [] {}, "B", "B"},
        {"an enemy spawned",
         [this] {
             Enemy("A", {11, 10});
         },
         [this] {
             Enemy("B", {9, 10});
         },
         "A", "B"},
        {"an enemy switched on",
         [this] {
             Enemy("A", {11, 10});
             Enemy("B", {9, 10}, false);
         },
         [this] { Obj("B").SetActive(true); }, "A", "B"},
        {"the chosen enemy switched off",
         [this] {
             Enemy("A", {11, 10});
             Enemy("B", {9, 10});
         },
         [this] { Obj("B").SetActive(false); }, "B", "A"},
        {"the holder of the chosen enemy switched off",
         [this] {
             Enemy("A", {11, 10});
             engine::GameObject& holder = Scene().CreateObject("EnemyHolder");
             Enemy("B", {9, 10}).Object().SetParent(&holder);
         },
         [this] { Obj("EnemyHolder").SetActive(false); }, "EnemyHolder/B", "A"},
        {"the chosen enemy removed at once",
         [this] {
             Enemy("A", {11, 10});
             Enemy("B", {9, 10});
         },
         [this] { Scene().DestroyImmediate(Obj("B")); }, "B", "A"},
        // Destruction waits for the end of the frame: the enemy is still there for this step.
        {"the chosen enemy's destruction asked for",
         [this] {
             Enemy("A", {11, 10});
             Enemy("B", {9, 10});
         },
         [this] { Scene().Destroy(&Obj("B")); }, "B", "B"},
        {"the defender moved",
         [this] {
             Enemy("A", {11, 10});
             Enemy("B", {17, 10});
         },
         [this] {
             Defender().SetPosition({16, 10, 0});
         },
         "A", "B"},
    };
    for (const Tower& tower : Towers()) {
        for (const Case& c : cases) {
            engine_ = testsupport::MakeEngine();
            Build(tower);
            c.before();
            Frames();
            EXPECT_EQ(StayContact(), c.first) << tower.name << ": " << c.what;
            c.change();
            EXPECT_EQ(StayContact(), c.second) << tower.name << ": " << c.what;
            EXPECT_EQ(c.second, Fresh()) << tower.name << ": " << c.what;
        }
    }
}

// Between two steps (a contact the physics did not deliver) nothing holds a choice: the enemy that left
// the road since the step's contact is no longer the target.
TEST_F(TargetChoiceTest, AContactOutsideAPhysicsStepChoosesAfresh) {
    for (const Tower& tower : Towers()) {
        engine_ = testsupport::MakeEngine();
        Build(tower);
        Enemy("A", {11, 10});
        game::Enemy& b = Enemy("B", {9, 10});
        Frames();
        EXPECT_EQ(StayContact(), "B") << tower.name;
        b.Object().SetPosition({9, 11, 0});
        EXPECT_EQ(StayContact(false), "A") << tower.name;
        EXPECT_EQ(Fresh(), "A") << tower.name;
    }
}

// Two enemies in range make two stay contacts per step; the later enemy in the list walks off the road
// while staying in range: the next step must choose the other one.
TEST_F(TargetChoiceTest, TheNextStepChoosesAfresh) {
    Build();
    Enemy("A", {11, 10});
    game::Enemy& b = Enemy("B", {9, 10});
    Frames();
    EXPECT_EQ(Named(Field(Get<game::StableDefender>("Electric"), "detectedEnemy")), "B");
    b.Object().SetPosition({9, 11, 0});
    Frames();
    EXPECT_EQ(Named(Field(Get<game::StableDefender>("Electric"), "detectedEnemy")), "A");
    EXPECT_EQ(Fresh(), "A");
}

}  // namespace

// During a step the choice looks only at the enemies filed near the range; it must still be the choice
// over the whole list, wherever the others stand (far enough to stretch the grid, on its edges, in
// other cells).
TEST_F(TargetChoiceTest, AStepsChoiceAmongNearbyEnemiesIsTheChoiceOverTheWholeList) {
    struct Case {
        const char* what;
        std::vector<engine::Vec2> enemies;  // named E0, E1, ... in list order
        std::string chosen;
    };
    std::vector<engine::Vec2> road;
    for (int i = 0; i <= 400; ++i) {
        road.push_back({-100.0F + 0.5F * static_cast<float>(i), 10});
    }
    const std::vector<Case> cases = {
        {"far enemies stretch the grid", {{11, 10}, {1e30F, 10}, {9.5F, 10.2F}, {-1e30F, -1e30F}}, "E2"},
        {"just inside the range", {{11, 10}, {12.999F, 10}}, "E1"},
        {"just outside the range", {{11, 10}, {13.001F, 10}}, "E0"},
        {"in range but off the road", {{11, 10}, {10, 12}}, "E0"},
        {"the list's order, not the cells', decides",
         {{8.2F, 10}, {12.5F, 10}, {10.5F, 10}, {9, 12}, {12.8F, 12}},
         "E2"},
        {"none in range", {{20, 10}, {0, 0}}, ""},
        {"the last of four", {{20, 10}, {0, 0}, {20, 10}, {11, 10}}, "E3"},
        {"two in range among eight, the later one taken",
         {{20, 10}, {0, 0}, {20, 10}, {0, 0}, {20, 10}, {11, 10}, {10.5F, 10}, {0, 0}},
         "E6"},
        {"the earliest of nine, after eight out of range",
         {{11, 10}, {20, 10}, {0, 0}, {20, 10}, {0, 0}, {20, 10}, {0, 0}, {20, 10}, {0, 0}},
         "E0"},
        {"a crowd along the road", road, "E225"},
    };
    // A few enemies are walked through, many are filed in cells: each case with a crowd out of range
    // listed first (it changes no choice) is tried the second way.
    for (const bool crowd : {false, true}) {
        for (const Case& c : cases) {
            engine_ = testsupport::MakeEngine();
            Build();
            if (crowd) {
                for (std::size_t i = 0; i <= game::EnemyPositions::kFewEnemies; ++i) {
                    Enemy("Far" + std::to_string(i), {-40.0F + 0.25F * static_cast<float>(i % 200),
                                                      -20.0F - 2.0F * static_cast<float>(i / 200)});
                }
            }
            for (std::size_t i = 0; i < c.enemies.size(); ++i) {
                Enemy("E" + std::to_string(i), c.enemies[i]);
            }
            Frames();
            EXPECT_EQ(StayContact(), c.chosen) << c.what << (crowd ? ", behind a crowd" : "");
            EXPECT_EQ(Fresh(), c.chosen) << c.what << (crowd ? ", behind a crowd" : "");
        }
    }
}

// The path points' positions are worked out once per step for every range that asks: a range aiming along
// other points in the same step, or along the same points in a later step after one moved or went, must
// still get its own answer.
TEST_F(TargetChoiceTest, EachRangeAimsAlongItsOwnPathPoints) {
    enum class Between { Nothing, AcrossMoved, AcrossRemoved };
    struct Case {
        const char* what;
        std::vector<const char*> firstPoints;
        std::vector<const char*> secondPoints;
        Between between;  // before the second choice
        std::string first;
        std::string second;
    };
    // The road through y = 10 (P0) misses the enemy; the line x = 11 (Across) runs through it.
    const std::vector<Case> cases = {
        {"a longer list in the same step",
         {"Paths", "Paths/P0"},
         {"Paths", "Paths/P0", "Paths/Across"},
         Between::Nothing,
         "",
         "A"},
        {"a shorter list in the same step",
         {"Paths", "Paths/P0", "Paths/Across"},
         {"Paths", "Paths/P0"},
         Between::Nothing,
         "A",
         ""},
        {"other points, as many", {"Paths/P0"}, {"Paths/Across"}, Between::Nothing, "", "A"},
        {"other points, as many, the other way", {"Paths/Across"}, {"Paths/P0"}, Between::Nothing, "A", ""},
        {"a point moved before the next step",
         {"Paths/Across"},
         {"Paths/Across"},
         Between::AcrossMoved,
         "A",
         ""},
        {"a point removed before the next step",
         {"Paths/P0", "Paths/Across"},
         {"Paths/P0", "Paths/Across"},
         Between::AcrossRemoved,
         "A",
         ""},
    };
    for (const Case& c : cases) {
        engine_ = testsupport::MakeEngine();
        Build();
        engine::GameObject& across = Scene().CreateObject("Across", &Obj("Paths"));
        across.SetPosition({11, 0, 0});
        Enemy("A", {11, 12});
        Frames();
        const auto points = [this](const std::vector<const char*>& names) {
            game::PathPoints list;
            for (const char* name : names) {
                list.emplace_back(&Obj(name));
            }
            return list;
        };
        const game::PathPoints first = points(c.firstPoints);
        const game::PathPoints second = points(c.secondPoints);
        // A stay contact's choice during the last step, with a behaviour's own state.
        const auto choose = [this](const game::PathPoints& list) {
            bool latch = true;
            game::TargetChoice choice;
            engine_->GetTime().SetInPhysics(true);
            const game::Enemy* target =
                game::ChooseTarget(Towers().front().behaviour(Defender()), list, latch, choice);
            engine_->GetTime().SetInPhysics(false);
            return target == nullptr ? std::string() : target->Object().Name();
        };
        EXPECT_EQ(choose(first), c.first) << c.what;
        if (c.between == Between::AcrossMoved) {
            across.SetPosition({30, 0, 0});
            Frames();
        } else if (c.between == Between::AcrossRemoved) {
            Scene().DestroyImmediate(across);
            Frames();
        }
        EXPECT_EQ(choose(second), c.second) << c.what;
    }
}

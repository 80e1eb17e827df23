// The drone launcher: the tap square that selects an enemy, how long the player's choice holds, and the
// automatic choice along the road lines.
#include "battle/Enemy.h"
#include "defenders/DefendersTestSupport.h"
#include "defenders/KamikazeProjectile.h"
#include "defenders/Targeting.h"
#include "defenders/TechnologicDefender.h"
#include "level/Road.h"
#include "level/UIEnvironment.h"
#include "placement/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using defenderstest::DefendersTest;
using defenderstest::Paths;
using defenderstest::Placed;

// The middle of the screen; with the camera of the test scenes it is the world point (5.4, 9.6).
constexpr engine::Vec2 kScreenCentre{540, 960};

// Each test builds its scene with Place and then taps in two halves. TouchDown puts the finger
// down and returns the point the launcher recorded, the test moves an enemy relative to that
// point, and Release lifts the finger, after which the selection is checked. Launcher and drone
// state is mostly read by field name through Field, so renaming such a field means changing these
// tests too.
class TechnologicDefenderTest : public DefendersTest {
protected:
    // The launcher at (2, 14); the road lines are x = 20 and y = 20, far from the tapped enemies.
    void Place(const std::vector<nlohmann::json>& extra = {}) {
        // The extras go in after the camera, the roads and the launcher and keep their own order,
        // which the test with two enemies in one tap square relies on.
        std::vector<nlohmann::json> objects = {defenderstest::Camera(), Paths({{20, 20}}),
                                               Placed("TestTechnoDefender", "Techno", {2, 14})};
        objects.insert(objects.end(), extra.begin(), extra.end());
        Load(objects);
        Frames();
    }
    game::TechnologicDefender& Launcher() { return Get<game::TechnologicDefender>("Techno"); }

    // The world point of the touch, as the launcher saw it, after a frame in which the finger is down.
    engine::Vec2 TouchDown() {
        // The finger is still down when this returns, which leaves room to move an enemy under it
        // before Release.
        engine_->GetInput().SetTouch(engine::TouchPhase::Began, kScreenCentre);
        Frames();
        const nlohmann::json touched = Field(Launcher(), "touchedArea");
        return {touched[0].get<float>(), touched[1].get<float>()};
    }
    void Release() {
        engine_->GetInput().SetTouch(engine::TouchPhase::Ended, kScreenCentre);
        Frames();
    }
    // An empty string stands for no selected enemy.
    std::string Selected() { return Named(Field(Launcher(), "selectedEnemy")); }
    bool Manual() { return Field(Launcher(), "canActiveManuelDetection").get<bool>(); }
    // Null while no drone exists; with several, the first one in the list.
    engine::GameObject* Drone() {
        const std::vector<engine::GameObject*> drones = Projectiles("Kami");
        return drones.empty() ? nullptr : drones.front();
    }
    // Needs a drone in the air, because the result of Drone() is dereferenced directly; the tests
    // assert that it is not null first.
    std::string Chased() {
        return Named(Field(*Drone()->GetComponent<game::KamikazeProjectile>(), "selectedEnemy"));
    }
};

TEST_F(TechnologicDefenderTest, ATapOneUnitAwayOnBothAxesSelectsAndOneAHundredthMoreDoesNot) {
    struct Case {
        engine::Vec2 offset;
        bool selects;
    };
    // The edge itself counts as inside. The corner (1, 1) is about 1.41 from the touch, so a
    // circle of radius 1 would refuse it where the square accepts it. In the last case y is within
    // the limit and x is not, which shows that both axes must fit.
    const std::vector<Case> cases = {{{1, 1}, true},      {{-1, -1}, true},    {{1, -1}, true},
                                     {{0, 0}, true},      {{1.01F, 0}, false}, {{0, -1.01F}, false},
                                     {{-1.01F, 1}, false}};
    for (const Case& c : cases) {
        // A new engine for each case keeps a selection made in one from carrying over into the
        // next.
        engine_ = testsupport::MakeEngine();
        Place({Placed("TestEnemyDummy", "Enemy", {30, 30})});
        const engine::Vec2 touched = TouchDown();
        Obj("Enemy").SetPosition(engine::Vec3(touched + c.offset, 0));
        Release();
        EXPECT_EQ(Selected(), c.selects ? "Enemy" : "") << c.offset.x << ", " << c.offset.y;
        EXPECT_EQ(Manual(), c.selects) << c.offset.x << ", " << c.offset.y;
    }
}

TEST_F(TechnologicDefenderTest, ATapOnAPanelShownOverTheEnemySelectsNothing) {
    // The panel sits under the finger: its position (180, 320) times the canvas scale of 3 is
    // (540, 960), the touched pixel.
    Place({Placed("TestEnemyDummy", "Enemy", {30, 30}),
           {{"name", "HUD"},
            {"components", {{{"type", "Canvas"}, {"scaleFactor", 3}}}},
            {"children",
             {{{"name", "Panel"},
               {"position", {180, 320, 0}},
               {"components", {{{"type", "RectTransform"}, {"size", {200, 200}}}, {{"type", "Image"}}}}}}}}});
    const engine::Vec2 touched = TouchDown();
    // The enemy stands exactly on the touched point, an offset of (0, 0) that does select when no
    // panel is there, so only the panel can make the difference.
    Obj("Enemy").SetPosition(engine::Vec3(touched, 0));
    Release();
    EXPECT_EQ(Selected(), "");
    EXPECT_FALSE(Manual());
}

// First is the nearer of the two, 0.2 away on each axis against 0.9 for Second, so the result
// shows that list order decides and not distance.
TEST_F(TechnologicDefenderTest, OfTwoEnemiesInTheTapSquareTheLaterInTheListIsSelected) {
    Place({Placed("TestEnemyDummy", "First", {30, 30}), Placed("TestEnemyDummy", "Second", {31, 30})});
    const engine::Vec2 touched = TouchDown();
    Obj("First").SetPosition(engine::Vec3(touched + engine::Vec2(0.2F, 0.2F), 0));
    Obj("Second").SetPosition(engine::Vec3(touched + engine::Vec2(-0.9F, 0.9F), 0));
    Release();
    EXPECT_EQ(Selected(), "Second");
}

// The round with the game running is the control: it proves that this scene can raise the arrow at
// all, so its absence in the stopped round means something.
TEST_F(TechnologicDefenderTest, WhileTheGameIsStoppedATapSelectsButRaisesNoArrow) {
    for (const bool stopped : {false, true}) {
        engine_ = testsupport::MakeEngine();
        Place({Placed("TestEnemyDummy", "Enemy", {30, 30}),
               {{"name", "HUD"}, {"components", {{{"type", "UIEnvironment"}}}}},
               {{"name", "Cursor"}, {"components", {{{"type", "UIManager"}}}}}});
        SetField(Get<game::UIEnvironment>("HUD"), "isGameStopMode", stopped);
        const engine::Vec2 touched = TouchDown();
        Obj("Enemy").SetPosition(engine::Vec3(touched, 0));
        Release();
        EXPECT_EQ(Selected(), "Enemy") << "stopped " << stopped;
        EXPECT_EQ(Get<game::UIManager>("Cursor").GetArrowSelection(), !stopped) << "stopped " << stopped;
    }
}

TEST_F(TechnologicDefenderTest, OnlyEnemiesOnARoadLineAreChosenAutomatically) {
    Place({Placed("TestEnemyDummy", "OffRoad", {8, 8})});
    // Permission to launch is given once and must outlast the three frames without a target: the
    // drone further down goes up without a second call.
    Launcher().SetCanCreateProjectile();
    Frames(3);
    EXPECT_EQ(Drone(), nullptr);
    EXPECT_FALSE(Get<engine::Animator>("Techno").GetBool("isAttack"));

    // On the line x = 20 and about 20 units from the launcher, whereas OffRoad at (8, 8) is much
    // closer but on neither line.
    SpawnEnemy({20, 5}).Object().SetName("OnRoad");
    Frames();
    ASSERT_NE(Drone(), nullptr);
    EXPECT_EQ(Chased(), "OnRoad");
    // The drone starts half a unit above the launcher at (2, 14).
    EXPECT_EQ(Drone()->Position(), engine::Vec3(2, 14.5F, 0));
    EXPECT_EQ(Drone()->Parent()->Name(), game::TechnologicDefender::PROJECTILE_HOLDER_NAME);
    // Launched: the permission is used up and the attack animation stops until the drone is gone.
    EXPECT_FALSE(Field(Launcher(), "canCreateProjectile").get<bool>());
    EXPECT_FALSE(Get<engine::Animator>("Techno").GetBool("isAttack"));
}

TEST_F(TechnologicDefenderTest, ATapWithNoDroneInTheAirHoldsOnlyUntilTheNextFrame) {
    Place({Placed("TestEnemyDummy", "Tapped", {30, 30}), Placed("TestEnemyDummy", "OnRoad", {20, 5})});
    // The tapped enemy ends up near (5.4, 9.6), off both road lines, so the automatic choice would
    // not pick it and the two kinds of choice can be told apart.
    const engine::Vec2 touched = TouchDown();
    Obj("Tapped").SetPosition(engine::Vec3(touched, 0));
    Release();
    EXPECT_TRUE(Manual());
    // Selecting an enemy does not launch by itself; SetCanCreateProjectile has not been called
    // yet.
    EXPECT_EQ(Drone(), nullptr);
    EXPECT_TRUE(Get<engine::Animator>("Techno").GetBool("isAttack"));

    Frames();
    EXPECT_FALSE(Manual());
    // The drone goes up for the tapped enemy, and the automatic choice takes it over in the same frame.
    Launcher().SetCanCreateProjectile();
    Frames();
    ASSERT_NE(Drone(), nullptr);
    EXPECT_EQ(Chased(), "OnRoad");
}

TEST_F(TechnologicDefenderTest, ATapWhileADroneFliesSendsItAfterTheTappedEnemyWhileThatLives) {
    Place({Placed("TestEnemyDummy", "Tapped", {30, 30}), Placed("TestEnemyDummy", "OnRoad", {20, 5})});
    Launcher().SetCanCreateProjectile();
    Frames();
    ASSERT_NE(Drone(), nullptr);
    ASSERT_EQ(Chased(), "OnRoad");

    const engine::Vec2 touched = TouchDown();
    Obj("Tapped").SetPosition(engine::Vec3(touched, 0));
    Release();
    EXPECT_EQ(Chased(), "Tapped");
    // Several frames pass on purpose: without a drone the manual choice would be gone after the
    // first of them.
    Frames(3);
    EXPECT_TRUE(Manual());
    EXPECT_EQ(Chased(), "Tapped");

    // Gone at the end of this frame; the next one aims the drone automatically again.
    Scene().Destroy(&Obj("Tapped"));
    Frames(2);
    EXPECT_FALSE(Manual());
    EXPECT_EQ(Chased(), "OnRoad");
}

// The launchers of one frame share one copy of the enemy list. A launcher that updates after the list
// changed must choose from the list as it is then, like one that updates alone.
TEST_F(TechnologicDefenderTest, ALauncherUpdatingAfterTheListChangedChoosesFromTheListAsItIs) {
    struct Case {
        const char* what;
        std::function<void()> change;  // between the two launchers' updates
        std::string chosen;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [] {}, "B"},
        {"an enemy spawned",
         [this] {
             SpawnEnemy({20, 2}).Object().SetName("C");
         },
         "C"},
        {"the chosen enemy switched off", [this] { Obj("B").SetActive(false); }, "A"},
        {"the chosen enemy removed at once", [this] { Scene().DestroyImmediate(Obj("B")); }, "A"},
    };
    for (const Case& c : cases) {
        engine_ = testsupport::MakeEngine();
        Place({Placed("TestTechnoDefender", "Second", {4, 14}), Placed("TestEnemyDummy", "A", {20, 5}),
               Placed("TestEnemyDummy", "B", {20, 8})});
        auto& first = Get<game::TechnologicDefender>("Techno");
        auto& second = Get<game::TechnologicDefender>("Second");
        first.Update();
        EXPECT_EQ(Named(Field(first, "detectedEnemy")), "B") << c.what;
        c.change();
        second.Update();
        EXPECT_EQ(Named(Field(second, "detectedEnemy")), c.chosen) << c.what;
        bool latch = true;
        const game::Enemy* fresh =
            game::AlignedAnywhere(Scene().FindAll<game::Enemy>(), game::RoadPoints(Scene()), latch);
        ASSERT_NE(fresh, nullptr) << c.what;
        EXPECT_EQ(fresh->Object().Name(), c.chosen) << c.what;
    }
}

}  // namespace

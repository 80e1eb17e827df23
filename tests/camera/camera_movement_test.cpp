// Dragging the level up and down: the step of each moving frame, the two limits, nothing sideways or
// while paused, and the placement cursor switched off while the finger drags.
#include "camera/CameraMovement.h"
#include "placement/PlacementScene.h"
#include "platform/content/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;
using placementtest::json;
using placementtest::PlacementFixture;
using placementtest::SceneOptions;

// Loads a small scene, feeds it touches and checks where the camera ends up and whether the cursor
// object is active. The fixture drives this in a fixed order: LoadAt places the camera, DragDown
// runs a began frame and a moved frame, and Lift runs the ended frame. The parameterised cases
// cover distance and limits, while the remaining tests cover the effect on the cursor, its menu
// and its sign. The expected numbers all rest on this frame time: 4 * 0.02 = 0.08 of the distance
// per moved frame.
constexpr float kFrame = 0.02F;
// One world unit is a hundred reference pixels at an orthographic size of 9.6.
constexpr float kPixelsPerUnit = 100;
// The middle of a 1080 by 1920 screen. An orthographic size of 9.6 makes the view 19.2 units tall,
// and 1920 / 19.2 gives the hundred pixels per unit.
const Vec2 kCentre{540, 960};

class CameraDrag : public PlacementFixture {
protected:
    void LoadAt(float cameraY) {
        SceneOptions options;
        options.cameraY = cameraY;
        Load(options);
    }
    // The touch is set before the frame runs, so that same frame sees it. One call is therefore
    // one frame with exactly one phase.
    void Touch(TouchPhase phase, Vec2 screen, float frameTime = kFrame) {
        engine_->GetInput().SetTouch(phase, screen);
        engine_->Frame(frameTime);
    }
    // Began at the screen's centre, then one moving frame with the finger the given world units lower.
    void DragDown(float units, float sideways = 0) {
        // The began frame fixes where the finger took hold. Without it the moved frame would have
        // no starting point to measure the distance from.
        Touch(TouchPhase::Began, kCentre);
        Touch(TouchPhase::Moved, {kCentre.x + sideways * kPixelsPerUnit, kCentre.y + units * kPixelsPerUnit});
    }
    // The finger lifts at the centre wherever the drag ended. The tests that call this look at the
    // cursor, menu or sign afterwards, not at the camera height.
    void Lift() { Touch(TouchPhase::Ended, kCentre); }
    Vec3 CameraPosition() { return Position("Main Camera"); }
};

// A positive fingerDown raises the camera and a negative one lowers it. When endY equals startY,
// the case also claims that the camera was not written to at all.
struct StepCase {
    const char* name;
    float startY;
    float fingerDown;
    float endY;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the sentence in a failure
// message instead of the raw bytes. The names contain spaces, so they could not serve as test
// names, and the cases are numbered instead.
void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

class CameraStep : public CameraDrag, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CameraStep, EachMovingFrameCoversFourTimesTheFrameTimeOfTheDistance) {
    const StepCase& c = GetParam();
    LoadAt(c.startY);
    // A depth other than the camera's own, to see that a move writes it.
    Object("Main Camera").SetPosition({5.4F, c.startY, -3});

    DragDown(c.fingerDown);

    EXPECT_NEAR(CameraPosition().y, c.endY, 1e-4);
    EXPECT_EQ(CameraPosition().x, 5.4F);
    // The depth shows whether a move took place: a real move sets z to -10, while a drag against a
    // limit leaves the -3 set above. From 14.4 the full step would reach 14.56, so the camera is
    // clamped to 14.49 and still counts as moved.
    EXPECT_EQ(CameraPosition().z, c.endY == c.startY ? -3 : -10);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, CameraStep,
    ::testing::Values(StepCase{"finger down 2 from 12: up to 12.16", 12, 2, 12.16F},
                      StepCase{"from 14.4 the step would pass the top: 14.49", 14.4F, 2, 14.49F},
                      StepCase{"at the top, dragging down does nothing", 14.49F, 2, 14.49F},
                      StepCase{"at the top, dragging up scrolls down", 14.49F, -2, 14.33F},
                      StepCase{"at the bottom, dragging up does nothing", 9.49F, -2, 9.49F},
                      StepCase{"near the bottom the step stops at 9.49", 9.55F, -2, 9.49F}));

TEST_F(CameraDrag, CreationDefaultsAndTheCursorFoundAtStart) {
    LoadAt(12);
    const auto& camera = testsupport::Get<game::CameraMovement>(*engine_, "Main Camera");
    EXPECT_FLOAT_EQ(testsupport::Field(*engine_, camera, "yPosOfCamera").get<float>(), 14.49F);
    EXPECT_FLOAT_EQ(testsupport::Field(*engine_, camera, "minYPosOfCamera").get<float>(), 9.49F);
    EXPECT_EQ(testsupport::Field(*engine_, camera, "moveSpeed"), 4);
    EXPECT_EQ(testsupport::Field(*engine_, camera, "uiManager")["object"], "Cursor");
}

TEST(CameraOrder, ItRunsBeforeThePlacementCursorEachFrame) {
    const auto engine = testsupport::MakeEngine();
    const auto& order = engine->Types().UpdateOrder();
    const auto camera = std::find(order.begin(), order.end(), engine::KindOf<game::CameraMovement>());
    const auto placement = std::find(order.begin(), order.end(), engine::KindOf<game::UIManager>());
    // Both kinds must be found before the positions are compared. If the placement kind were
    // missing, its iterator would be the end of the list and the comparison below would pass for
    // nothing.
    ASSERT_NE(camera, order.end());
    ASSERT_NE(placement, order.end());
    EXPECT_LT(camera, placement);
}

TEST_F(CameraDrag, ASidewaysDragMovesNothingButHidesTheCursorUntilTheFingerLifts) {
    LoadAt(12);
    DragDown(0, 3);
    EXPECT_EQ(CameraPosition(), Vec3(5.4F, 12, -10));
    EXPECT_FALSE(Shown("Cursor"));
    // The search for a component passes over the hidden cursor, so other code cannot find the
    // placement component by type during a drag.
    EXPECT_EQ(engine_->GetScene().FindFirst<game::UIManager>(), nullptr);

    Touch(TouchPhase::Stationary, kCentre);
    EXPECT_FALSE(Shown("Cursor"));
    Lift();
    EXPECT_TRUE(Shown("Cursor"));
}

TEST_F(CameraDrag, APausedDragMovesNothingAndStillHidesTheCursor) {
    LoadAt(12);
    // The time scale stays at zero through the lift as well, so the cursor has to come back while
    // the game is still paused.
    engine_->GetTime().SetTimeScale(0);
    DragDown(2);
    EXPECT_EQ(CameraPosition().y, 12);
    EXPECT_FALSE(Shown("Cursor"));
    Lift();
    EXPECT_TRUE(Shown("Cursor"));
}

TEST_F(CameraDrag, TheContentFollowsTheFingerWithALag) {
    LoadAt(12);
    Touch(TouchPhase::Began, kCentre);
    float previous = CameraPosition().y;
    // Larger than any real step, so the first comparison passes. The first step is 2 * 0.08 = 0.16
    // and later ones must be smaller, so five frames add less than 0.8 and the camera stays below
    // the 14.49 limit, which would otherwise cut the steps short.
    float previousStep = 1000;
    for (int frame = 0; frame < 5; ++frame) {
        Touch(TouchPhase::Moved, {kCentre.x, kCentre.y + 2 * kPixelsPerUnit});
        const float step = CameraPosition().y - previous;
        EXPECT_GT(step, 0) << frame;
        EXPECT_LT(step, previousStep) << frame;
        previous = CameraPosition().y;
        previousStep = step;
    }
    // A finger held still stops the scroll though distance remains.
    Touch(TouchPhase::Stationary, {kCentre.x, kCentre.y + 2 * kPixelsPerUnit});
    EXPECT_EQ(CameraPosition().y, previous);
}

TEST_F(CameraDrag, AnOpenMenuHidesDuringTheDragAndComesBackWhenTheFingerLifts) {
    LoadAt(9.6F);
    Tap({5.7F, 3.2F});
    ASSERT_TRUE(Shown("Cursor/BuildMenu"));

    DragDown(1);
    EXPECT_FALSE(Shown("Cursor/BuildMenu"));
    // The menu keeps its own active flag and is hidden only through its inactive parent. That is
    // how it can return after the lift without another tap.
    EXPECT_TRUE(Object("Cursor/BuildMenu").ActiveSelf());
    Lift();
    testsupport::Step(*engine_);  // the frame after: the cursor is running again

    EXPECT_TRUE(Shown("Cursor/BuildMenu"));
    EXPECT_FALSE(Shown("Cursor/CircleRange"));
}

TEST_F(CameraDrag, DraggingHidesTheForbiddenSignAndEveryTouchEndClearsIt) {
    LoadAt(9.6F);
    Tap({8.5F, 16.5F});
    testsupport::Step(*engine_);
    ASSERT_TRUE(Shown("Sign"));

    DragDown(1);
    EXPECT_FALSE(Shown("Sign"));
    Lift();
    // The flag must already be cleared in the frame of the lift. The extra step then shows that
    // the returning cursor does not bring the sign back.
    EXPECT_EQ(State("allowForbiddenAS"), false);
    testsupport::Step(*engine_);
    EXPECT_FALSE(Shown("Sign"));
}

TEST_F(CameraDrag, ACancelledDragGivesTheCursorBack) {
    LoadAt(12);
    DragDown(1);
    ASSERT_FALSE(Shown("Cursor"));
    Touch(TouchPhase::Canceled, kCentre);
    EXPECT_TRUE(Shown("Cursor"));
}

TEST_F(CameraDrag, WithoutAPlacementCursorDraggingStillScrolls) {
    // A separate engine holds a scene with just the camera, so there is no placement component to
    // find at start, to hide on the drag or to restore on the lift. The expected height is that of
    // the first step case: 12 + 2 * 0.08 = 12.16.
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(
        *engine,
        json{{"objects",
              json::array({{{"name", "Main Camera"},
                            {"tag", "MainCamera"},
                            {"position", {5.4, 12, -10}},
                            {"components", json::array({{{"type", "Camera"}, {"orthographicSize", 9.6}},
                                                        {{"type", "CameraMovement"}}})}}})}});
    testsupport::Step(*engine);
    engine->GetInput().SetTouch(TouchPhase::Began, kCentre);
    engine->Frame(kFrame);
    engine->GetInput().SetTouch(TouchPhase::Moved, {kCentre.x, kCentre.y + 2 * kPixelsPerUnit});
    engine->Frame(kFrame);
    engine->GetInput().SetTouch(TouchPhase::Ended, kCentre);
    engine->Frame(kFrame);
    EXPECT_NEAR(testsupport::Find(*engine, "Main Camera").Position().y, 12.16F, 1e-4);
}

}  // namespace

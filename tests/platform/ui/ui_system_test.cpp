// Where user-interface elements land on the reference screen, which of them are visible, and which one
// a touch hits when canvases and elements overlap.
#include "support/TestSupport.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Vec2;
using nlohmann::json;

// A failed ASSERT returns only from this helper. That protects the reads of the optional below it,
// but the calling test carries on with its next statement.
void ExpectRect(const std::optional<Rect>& actual, Rect expected) {
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->x, expected.x, 1e-3);
    EXPECT_NEAR(actual->y, expected.y, 1e-3);
    EXPECT_NEAR(actual->width, expected.width, 1e-3);
    EXPECT_NEAR(actual->height, expected.height, 1e-3);
}

// Builds the scene data of an element with an Image. The members of extra are merged at the top
// level and replace those of the same name, so passing "components" would drop the RectTransform
// and the Image.
json Box(const std::string& name, json position, json size, json extra = json::object()) {
    json object = {{"name", name},
                   {"position", std::move(position)},
                   {"components", json::array({{{"type", "RectTransform"}, {"size", std::move(size)}},
                                               {{"type", "Image"}}})}};
    object.update(extra);
    return object;
}

class ScreenCanvasGeometry : public ::testing::Test {
protected:
    // The canvas gets a position, rotation and scale that would visibly shift the expected numbers
    // if they were applied. The nested Panel and Box do the opposite: their placement has to count
    // in full.
    void SetUp() override {
        // The canvas object's own placement must not move its elements.
        testsupport::LoadScene(*engine_, json::parse(R"({"objects": [{
                "name": "HUD", "position": [500, 500, 0], "rotation": 30, "scale": [2, 2],
                "components": [{"type": "Canvas", "scaleFactor": 3}],
                "children": [{
                    "name": "Panel", "position": [100, 200, 0], "rotation": 90, "scale": [2, 1],
                    "children": [{
                        "name": "Box", "position": [10, 5, 0], "rotation": -90,
                        "components": [{"type": "RectTransform", "size": [20, 20]}, {"type": "Image"}]
                    }]
                }]
            }]})"));
    }

    std::unique_ptr<engine::Engine> engine_ = testsupport::MakeEngine();
};

// The turns of 90 and -90 degrees cancel, so the box ends up level. A Rect holds its top left
// corner, which is the centre less half the size: (285 - 60, 1260 - 30) = (225, 1230).
TEST_F(ScreenCanvasGeometry, PlacesElementsInCanvasUnitsFromTheBottomLeftThroughTheParents) {
    // Box sits at (100, 200) + rotate90((10 * 2, 5 * 1)) = (95, 220) canvas units with size (40, 20);
    // times 3: centre (285, 1920 - 660) and size (120, 60) in pixels.
    ExpectRect(engine_->GetUI().ScreenRect(testsupport::Find(*engine_, "HUD/Panel/Box")),
               {225, 1230, 120, 60});
}

// Panel has a place in the tree and passes its placement on to Box, but without a size of its own
// there is nothing to return.
TEST_F(ScreenCanvasGeometry, ObjectsWithoutRectTransformHaveNoRectangle) {
    EXPECT_FALSE(engine_->GetUI().ScreenRect(testsupport::Find(*engine_, "HUD/Panel")).has_value());
}

// Uses the rectangle from the test above, which runs from (225, 1230) to (345, 1290). All four
// corners count as inside, and a tenth of a pixel beyond any side is outside.
TEST_F(ScreenCanvasGeometry, PointInRectangleIncludesTheEdges) {
    const engine::GameObject& box = testsupport::Find(*engine_, "HUD/Panel/Box");
    struct Case {
        Vec2 point;
        bool inside;
    };
    const Case cases[] = {
        {{225, 1230}, true},     {{345, 1290}, true},     {{225, 1290}, true},
        {{345, 1230}, true},     {{285, 1260}, true},     {{224.9F, 1260}, false},
        {{345.1F, 1260}, false}, {{285, 1229.9F}, false}, {{285, 1290.1F}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine_->GetUI().RectangleContainsScreenPoint(box, c.point), c.inside)
            << "at (" << c.point.x << ", " << c.point.y << ")";
    }
}

// Here the canvas's own position does count, and its children are measured in world units that
// reach the screen through the main camera.
class WorldCanvasGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::LoadScene(*engine_, json::parse(R"({"objects": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographicSize": 5}]},
            {"name": "Menu", "position": [1, 2, 0],
             "components": [{"type": "Canvas", "renderMode": "World"}],
             "children": [{"name": "Item", "position": [0.5, -1, 0], "scale": [1.5, 1],
                           "components": [{"type": "RectTransform", "size": [2, 1]}, {"type": "Image"}]}]}
        ]})"));
    }

    std::unique_ptr<engine::Engine> engine_ = testsupport::MakeEngine();
};

// The camera looks at (0, 0), the screen's centre (540, 960). The item's centre is therefore at
// (540 + 1.5 * 192, 960 - 1 * 192) = (828, 768), and taking off half of 576 by 192 gives the
// corner (540, 672).
TEST_F(WorldCanvasGeometry, ProjectsTheWorldRectangleWithTheMainCamera) {
    // World centre (1.5, 1), size (3, 1); the view is 5.625 x 10 units, 192 pixels per unit.
    ExpectRect(engine_->GetUI().ScreenRect(testsupport::Find(*engine_, "Menu/Item")), {540, 672, 576, 192});
}

// The camera now stands right over the item's centre, so the rectangle is centred on the screen:
// (540 - 288, 960 - 96) = (252, 864). Its size does not change. No frame is run after the move, so
// the rectangle has to come from the camera's current position.
TEST_F(WorldCanvasGeometry, FollowsTheCameraWhenItMoves) {
    testsupport::Find(*engine_, "Camera").SetPosition({1.5F, 1, -10});
    ExpectRect(engine_->GetUI().ScreenRect(testsupport::Find(*engine_, "Menu/Item")), {252, 864, 576, 192});
}

// With no active camera a world canvas cannot be projected. The missing rectangle is reported as
// an empty optional, and the item then counts as not visible.
TEST_F(WorldCanvasGeometry, HasNoRectangleWithoutACamera) {
    testsupport::Find(*engine_, "Camera").SetActive(false);
    const engine::GameObject& item = testsupport::Find(*engine_, "Menu/Item");
    EXPECT_FALSE(engine_->GetUI().ScreenRect(item).has_value());
    EXPECT_FALSE(engine_->GetUI().IsVisible(item));
}

// The canvas must keep both its angle and its offset from the parent. If the offset turned with
// the walker, a heading of 90 degrees would swing the bar from (1, 1.5) to (0.5, 1) in the world,
// which is (636, 768) on the screen.
TEST(UprightWorldCanvas, StaysLevelAboveATurningParent) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(*engine, json::parse(R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5}]},
        {"name": "Walker", "position": [1, 1, 0], "children": [
            {"name": "Bar", "position": [0, 0.5, 0],
             "components": [{"type": "Canvas", "renderMode": "World", "keepUpright": true}],
             "children": [{"name": "Fill", "components": [{"type": "RectTransform", "size": [1, 0.2]},
                                                           {"type": "Image"}]}]}]}
    ]})"));
    engine::GameObject& walker = testsupport::Find(*engine, "Walker");
    const engine::GameObject& fill = testsupport::Find(*engine, "Walker/Bar/Fill");
    for (const float heading : {0.0F, 90.0F, -135.0F, 180.0F}) {
        // The heading is set without running a frame, so Geometry has to work from the transforms
        // as they are at the time of the call.
        walker.SetRotation(heading);
        const auto geometry = engine->GetUI().Geometry(fill);
        ASSERT_TRUE(geometry.has_value());
        // Centred half a unit (96 pixels) above the walker at (1, 1): (732, 672), never turned.
        EXPECT_NEAR(geometry->rect.x + geometry->rect.width / 2, 732, 1e-3) << heading;
        EXPECT_NEAR(geometry->rect.y + geometry->rect.height / 2, 672, 1e-3) << heading;
        EXPECT_NEAR(geometry->rotation, 0, 1e-4) << heading;
    }
}

// The boxes are 100 wide, so Left ends at x -51 + 50 = -1, wholly off the screen, and Edge ends at
// exactly 0. Hidden has the same place as Shown and differs only in its active flag.
TEST(UIVisibility, NeedsAnActiveObjectUnderAnActiveCanvasOverlappingTheScreen) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(
        *engine, {{"objects", json::array({{{"name", "UI"},
                                            {"components", json::array({{{"type", "Canvas"}}})},
                                            {"children", json::array({Box("Shown", {540, 960, 0}, {100, 100}),
                                                                      Box("Left", {-51, 960, 0}, {100, 100}),
                                                                      Box("Edge", {-50, 960, 0}, {100, 100}),
                                                                      Box("Hidden", {540, 960, 0}, {100, 100},
                                                                          {{"active", false}})})}}})}});
    engine::UISystem& ui = engine->GetUI();
    EXPECT_TRUE(ui.IsVisible(testsupport::Find(*engine, "UI/Shown")));
    EXPECT_FALSE(ui.IsVisible(testsupport::Find(*engine, "UI/Left")));
    // Touching the screen's edge from outside is not being on it.
    EXPECT_FALSE(ui.IsVisible(testsupport::Find(*engine, "UI/Edge")));
    EXPECT_FALSE(ui.IsVisible(testsupport::Find(*engine, "UI/Hidden")));

    // This turns off the Canvas component while its object stays active, which is enough to hide
    // the elements under it.
    testsupport::Get<engine::Canvas>(*engine, "UI").SetEnabled(false);
    EXPECT_FALSE(ui.IsVisible(testsupport::Find(*engine, "UI/Shown")));
}

class Raycasting : public ::testing::Test {
protected:
    // Two screen canvases and a world canvas, each with an element over the screen's centre.
    void SetUp() override {
        // The centre of the 1080 by 1920 screen, the one point that reads the same in canvas units
        // and in touch pixels.
        const json centre = {540, 960, 0};
        testsupport::LoadScene(
            *engine_,
            {{"objects",
              json::array({
                  {{"name", "Camera"},
                   {"tag", "MainCamera"},
                   {"components", json::array({{{"type", "Camera"}, {"orthographicSize", 5}}})}},
                  {{"name", "High"},
                   {"components", json::array({{{"type", "Canvas"}, {"sortingOrder", 5}}})},
                   {"children", json::array({Box("Element", centre, {100, 100})})}},
                  {{"name", "Low"},
                   {"components", json::array({{{"type", "Canvas"}, {"sortingOrder", 1}}})},
                   {"children",
                    json::array({Box("Under", centre, {400, 400}), Box("Over", centre, {200, 200})})}},
                  {{"name", "World"},
                   {"components",
                    json::array({{{"type", "Canvas"}, {"renderMode", "World"}, {"sortingOrder", 50}}})},
                   {"children", json::array({Box("Element", {0, 0, 0}, {4, 4})})}},
              })}});
    }

    // Gives the path of the element hit, which tells the two objects named "Element" apart, or an
    // empty string when nothing was hit.
    std::string HitAt(Vec2 point) const {
        const engine::GameObject* hit = engine_->GetUI().Raycast(point);
        return hit == nullptr ? "" : hit->Path();
    }

    std::unique_ptr<engine::Engine> engine_ = testsupport::MakeEngine();
};

// The points step down from the centre, leaving one element behind at a time. High/Element reaches
// 50 pixels from the centre, Low/Over 100, Low/Under 200, and the world element 4 * 192 / 2 = 384.
// So y 1140, 180 below the centre, has left Over but is still on Under, and y 1500 is past them
// all.
TEST_F(Raycasting, TopmostElementWinsScreenCanvasesAboveWorldOnes) {
    struct Case {
        Vec2 point;
        const char* hit;
    };
    const Case cases[] = {
        {{540, 960}, "High/Element"},  // the higher sorting order, though it comes first
        {{540, 1040}, "Low/Over"},     // inside a canvas the later sibling is on top
        {{540, 1140}, "Low/Under"},
        {{540, 1250}, "World/Element"},  // world canvases only below every screen canvas
        {{540, 1500}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitAt(c.point), c.hit) << "at (" << c.point.x << ", " << c.point.y << ")";
    }
}

// Opens the stack from the top in three different ways: an image that refuses touches, a disabled
// image, and a whole canvas made inactive. The changes add up, so the second check still depends
// on the first two.
TEST_F(Raycasting, ElementsThatTakeNoTouchesAreSeenThrough) {
    testsupport::Get<engine::Image>(*engine_, "High/Element").raycastTarget = false;
    testsupport::Get<engine::Image>(*engine_, "Low/Over").SetEnabled(false);
    EXPECT_EQ(HitAt({540, 960}), "Low/Under");
    testsupport::Find(*engine_, "Low").SetActive(false);
    EXPECT_EQ(HitAt({540, 960}), "World/Element");
}

// World has the highest sorting order, 50, and is still drawn first: the kind of canvas is
// compared before the number. The order runs from the bottom up, so the last name is the topmost
// canvas.
TEST_F(Raycasting, CanvasesAreOrderedWorldFirstThenScreenBySortingOrder) {
    std::vector<std::string> names;
    for (const engine::Canvas* canvas : engine_->GetUI().CanvasesInDrawOrder()) {
        names.push_back(canvas->Object().Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"World", "Low", "High"}));
}

// A touch that begins or ends on something shown in screen space belongs to the interface: the world
// sees its release as a cancelled touch, the interface as the release it was.
class ReleasesTakenByTheInterface : public ::testing::Test {
protected:
    void SetUp() override {
        // At scale factor 3 the bar is 1080 by 120 pixels, centred on (540, 1920 - 1860) = (540,
        // 60), so it fills the full width at the top of the screen.
        json bar = Box("Bar", {180, 620, 0}, {360, 40});
        // A raycast would pass through the bar. The test needs this to show that a release is
        // claimed by what is shown, not by what accepts touches.
        bar["components"][1]["raycastTarget"] = false;
        // Three times (60, 300) puts the label's centre at (180, 1920 - 900) = (180, 1020), the
        // point the test calls coins.
        json label = {{"name", "Coins"},
                      {"position", {60, 300, 0}},
                      {"components", json::array({{{"type", "RectTransform"}, {"size", {60, 30}}},
                                                  {{"type", "Text"}, {"text", "100"}}})}};
        // Copies the label and changes its name, place and text. It has the same size and
        // components, so the empty text is what accounts for its different result.
        json empty = label;
        empty["name"] = "Empty";
        empty["position"] = {300, 300, 0};
        empty["components"][1]["text"] = "";
        // An orthographic size of 9.6 shows 19.2 units over 1920 pixels, 100 pixels to the unit,
        // so the world button is a 200 pixel square around the screen's centre.
        testsupport::LoadScene(
            *engine_,
            {{"objects", json::array({
                             {{"name", "Camera"},
                              {"tag", "MainCamera"},
                              {"components", json::array({{{"type", "Camera"}, {"orthographicSize", 9.6}}})}},
                             {{"name", "HUD"},
                              {"components", json::array({{{"type", "Canvas"}, {"scaleFactor", 3}}})},
                              {"children", json::array({bar, label, empty})}},
                             {{"name", "World"},
                              {"components", json::array({{{"type", "Canvas"}, {"renderMode", "World"}}})},
                              {"children", json::array({Box("Button", {0, 0, 0}, {2, 2})})}},
                         })}});
    }

    // Runs a single frame for the phase, so the checks that follow see the input as that frame
    // left it.
    void Touch(engine::TouchPhase phase, Vec2 point) {
        engine_->GetInput().SetTouch(phase, point);
        engine_->Frame(1.0F / 60.0F);
    }

    std::unique_ptr<engine::Engine> engine_ = testsupport::MakeEngine();
};

// It is enough that either end of the touch lies on a shown screen element, which is why the two
// mixed cases, bar to ground and ground to bar, are both taken. The world canvas's button does not
// count, although it is drawn and could be hit by a raycast.
TEST_F(ReleasesTakenByTheInterface, AnyShownScreenElementTakesTheReleaseWhereverTheTouchBeganOrEnded) {
    const Vec2 bar{540, 60};
    const Vec2 coins{180, 1020};
    const Vec2 emptyLabel{900, 1020};
    const Vec2 worldButton{540, 960};
    const Vec2 ground{540, 1500};
    struct Case {
        const char* name;
        Vec2 began;
        Vec2 ended;
        bool taken;
    };
    const Case cases[] = {
        {"on the bar, which takes no touches for its buttons", bar, bar, true},
        {"on a label", coins, coins, true},
        {"on an empty label", emptyLabel, emptyLabel, false},
        {"began on the bar, ended on the ground", bar, ground, true},
        {"began on the ground, ended on the bar", ground, bar, true},
        {"on a world canvas's element", worldButton, worldButton, false},
        {"on the ground", ground, ground, false},
    };
    const engine::Input& input = engine_->GetInput();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Touch(engine::TouchPhase::Began, c.began);
        // Even a touch that began on the bar claims nothing yet; the answer is only given in the
        // frame of the release.
        EXPECT_FALSE(input.ReleaseTakenByInterface());
        Touch(engine::TouchPhase::Ended, c.ended);
        EXPECT_EQ(input.ReleaseTakenByInterface(), c.taken);
        // GetTouch is the world's view and changes with the case, while GetInterfaceTouch below
        // must report Ended in all of them, or buttons would lose their clicks.
        EXPECT_EQ(input.GetTouch(0).phase,
                  c.taken ? engine::TouchPhase::Canceled : engine::TouchPhase::Ended);
        EXPECT_EQ(input.GetInterfaceTouch(0).phase, engine::TouchPhase::Ended);
        Touch(engine::TouchPhase::Stationary, ground);  // the next frame starts clean
        EXPECT_FALSE(input.ReleaseTakenByInterface());
    }
}

// Touches the same point that the bar claims in the test above. With the bar inactive the release
// reaches the world unchanged, as Ended.
TEST_F(ReleasesTakenByTheInterface, AHiddenElementTakesNothing) {
    testsupport::Find(*engine_, "HUD/Bar").SetActive(false);
    Touch(engine::TouchPhase::Began, {540, 60});
    Touch(engine::TouchPhase::Ended, {540, 60});
    EXPECT_FALSE(engine_->GetInput().ReleaseTakenByInterface());
    EXPECT_EQ(engine_->GetInput().GetTouch(0).phase, engine::TouchPhase::Ended);
}

}  // namespace

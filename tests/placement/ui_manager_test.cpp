// The placement cursor through taps: build spots snapped beside defenders and the road, selections with
// their range and sell price, the taps that are refused, blocked or swallowed, the forbidden sign, the
// build menu kept on screen, buying and selling, and the target arrow.
#include "battle/Enemy.h"
#include "defenders/Defender.h"
#include "placement/PlacementScene.h"
#include "platform/content/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;
using placementtest::DefenderAt;
using placementtest::EnemyAt;
using placementtest::json;
using placementtest::PlacementFixture;
using placementtest::SceneOptions;
using testsupport::Step;

// Inside the view (x 0 to 10.8), where every spot is tested for its whole defender.
const std::vector<Vec2> kOneBand{{6, 2}, {6, 8}};
// Gives uprights over x 9 to 11 and x 12 to 14, both from y 1 to 9, joined by a level band over y
// 7 to 9. At y 5 only one unit is free between the uprights, too little for a footprint two units
// wide.
const std::vector<Vec2> kThreeBands{{10, 2}, {10, 8}, {13, 8}, {13, 2}};

// Names the defenders D0, D1 and so on by their place in the list. The order matters: several
// tests look up D0 by name, and where two defenders are within reach the first listed one wins.
json Defenders(const std::vector<Vec2>& positions, const std::string& templateName = "TestRoundDefender") {
    json list = json::array();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        list.push_back(DefenderAt(templateName, "D" + std::to_string(i), positions[i]));
    }
    return list;
}

// ---- Build spots ----

struct SpotCase {
    const char* name;
    std::vector<Vec2> nodes;
    std::vector<Vec2> defenders;
    Vec2 tap;
    bool accepted;
    // Read only when the tap is accepted; refused cases leave it at zero.
    Vec2 spot;
};

void PrintTo(const SpotCase& c, std::ostream* out) {
    *out << c.name;
}

// PlacementFixture is already a test fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second ::testing::Test base.
class BuildSpot : public PlacementFixture, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(BuildSpot, TapOnOpenGroundOpensTheMenuAtTheSnappedSpotOrIsRefused) {
    const SpotCase& c = GetParam();
    SceneOptions options;
    options.nodes = c.nodes;
    options.extra = Defenders(c.defenders);
    Load(options);

    TapExactly(c.tap);

    if (c.accepted) {
        ExpectMenuAt(c.spot);
    } else {
        ExpectRefused();
    }
    // The refused tap at (3.5, 15.5) lies outside the forbidden area, which ends at x 3. It is the
    // footprint around (3, 15), reaching from x 2 to 4, that runs into the area, so the refusal
    // comes without a sign.
    EXPECT_FALSE(Shown("Sign"));
}

// Its band lies around x 30, far outside the view, so in these cases only the view's edges, the
// defenders and the forbidden areas decide the spot.
const std::vector<Vec2> kFarRoad{{30, 30}, {30, 40}};

// The tap is truncated to whole units and then pushed clear of what it overlaps. With a defender
// at (4, 3), the tap (5.3, 3.5) becomes (5, 3) and moves right to x 4 + 2 = 6. If another stands
// at (6, 2), the spot then moves up to y 2 + 2 = 4. Off the single band over x 5 to 7, the tap
// (7.5, 5) becomes (7, 5) and moves to x 7 + 1 = 8. The view check comes after the push: (9, 5)
// beside a defender at (8, 5) moves to x 10, whose right side at 11 passes 10.8.
INSTANTIATE_TEST_SUITE_P(
    Snapping, BuildSpot,
    ::testing::Values(
        SpotCase{"no defenders: (5.7, 3.2) gives (5, 3)", kFarRoad, {}, {5.7F, 3.2F}, true, {5, 3}},
        SpotCase{"truncation toward zero gives x = 0, whose defender would leave the view: refused",
                 kFarRoad,
                 {},
                 {-0.5F, 2.3F},
                 false,
                 {}},
        SpotCase{"x = 1 keeps the whole defender inside the view", kFarRoad, {}, {1.5F, 5.5F}, true, {1, 5}},
        SpotCase{"x = 9 keeps the whole defender inside the view", kFarRoad, {}, {9.9F, 5.5F}, true, {9, 5}},
        SpotCase{"x = 10 would reach past the right edge: refused", kFarRoad, {}, {10.3F, 5.5F}, false, {}},
        SpotCase{"pushed right past the right edge: refused", kFarRoad, {{8, 5}}, {9.5F, 5.5F}, false, {}},
        SpotCase{"a footprint over a forbidden area: refused", kFarRoad, {}, {3.5F, 15.5F}, false, {}},
        SpotCase{"a footprint touching a forbidden area's edge is accepted",
                 kFarRoad,
                 {},
                 {4.5F, 15.5F},
                 true,
                 {4, 15}},
        SpotCase{
            "beside a defender on its right: pushed right", kFarRoad, {{4, 3}}, {5.3F, 3.5F}, true, {6, 3}},
        SpotCase{"another defender in the probe square: refused",
                 kFarRoad,
                 {{4, 3}, {7, 4}},
                 {5.3F, 3.5F},
                 false,
                 {}},
        SpotCase{"above a defender: pushed up", kFarRoad, {{4, 3}}, {4.5F, 4.3F}, true, {4, 5}},
        SpotCase{"only the first matching defender pushes right",
                 kFarRoad,
                 {{4, 3}, {5, 2}},
                 {5.3F, 3.5F},
                 true,
                 {6, 3}},
        SpotCase{"an upward push still happens after the first match",
                 kFarRoad,
                 {{4, 3}, {6, 2}},
                 {5.3F, 3.5F},
                 true,
                 {6, 4}},
        SpotCase{
            "a footprint touching a band is accepted unchanged", kThreeBands, {}, {8.5F, 5}, true, {8, 5}},
        SpotCase{"pushed off one band onto the next: refused", kThreeBands, {}, {11.5F, 5}, false, {}},
        SpotCase{"pushed right off a band", kOneBand, {}, {7.5F, 5}, true, {8, 5}},
        SpotCase{"pushed up off a band's top", kOneBand, {}, {6.5F, 9.5F}, true, {6, 10}}));

// ---- Selections ----

struct SelectionCase {
    const char* name;
    // List order decides which defender is chosen when the tap reaches more than one.
    json defenders;
    Vec2 tap;
    const char* indicator;
    const char* otherIndicator;
    // Expected local scale of the shown indicator, which is how the defender's range becomes
    // visible.
    Vec3 scale;
    // Half the cost with the fraction dropped, as text: 75 gives "37".
    const char* sellPrice;
    Vec3 selected;
};

void PrintTo(const SelectionCase& c, std::ostream* out) {
    *out << c.name;
}

class Selection : public PlacementFixture, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(Selection, TapNearADefenderShowsItsRangeAndSellPrice) {
    const SelectionCase& c = GetParam();
    SceneOptions options;
    options.nodes = kOneBand;
    options.extra = c.defenders;
    Load(options);

    Tap(c.tap);

    const std::string indicator = std::string("Cursor/") + c.indicator;
    EXPECT_TRUE(Shown(indicator));
    EXPECT_FALSE(Shown(std::string("Cursor/") + c.otherIndicator));
    EXPECT_EQ(Object(indicator).LocalScale(), c.scale);
    EXPECT_EQ(testsupport::Get<engine::Text>(*engine_, indicator + "/SellButton/SellPrice").text,
              c.sellPrice);
    EXPECT_EQ(Position("Cursor"), c.selected);
    // The selection is stored as a position, not as a reference to the defender. A sale later
    // looks for defenders standing at this point, so it has to match the defender's own position
    // and not the tapped one.
    EXPECT_EQ(State("selectedDefender"), json::array({c.selected.x, c.selected.y, c.selected.z}));
    EXPECT_FALSE(Shown("Cursor/BuildMenu"));
}

INSTANTIATE_TEST_SUITE_P(
    WithinReach, Selection,
    ::testing::Values(SelectionCase{"circle range, cost 100",
                                    json::array({DefenderAt("TestRoundDefender", "Round", {4, 3})}),
                                    {4.6F, 3.9F},
                                    "CircleRange",
                                    "SquareRange",
                                    {5, 5, 0},
                                    "50",
                                    {4, 3, 0}},
                      SelectionCase{"box range, cost 75",
                                    json::array({DefenderAt("TestBoxDefender", "Box", {4, 3})}),
                                    {3.3F, 2.2F},
                                    "SquareRange",
                                    "CircleRange",
                                    {2, 6, 0},
                                    "37",
                                    {4, 3, 0}},
                      SelectionCase{"of two within reach, the first listed",
                                    json::array({DefenderAt("TestBoxDefender", "Box", {4, 3}),
                                                 DefenderAt("TestRoundDefender", "Round", {5, 3})}),
                                    {4.6F, 3.5F},
                                    "SquareRange",
                                    "CircleRange",
                                    {2, 6, 0},
                                    "37",
                                    {4, 3, 0}},
                      SelectionCase{"the first listed, the other way round",
                                    json::array({DefenderAt("TestRoundDefender", "Round", {5, 3}),
                                                 DefenderAt("TestBoxDefender", "Box", {4, 3})}),
                                    {4.6F, 3.5F},
                                    "CircleRange",
                                    "SquareRange",
                                    {5, 5, 0},
                                    "50",
                                    {5, 3, 0}},
                      SelectionCase{"a defender on the road is selected before the road refuses the tap",
                                    json::array({DefenderAt("TestRoundDefender", "Round", {10, 5})}),
                                    {10.3F, 5.4F},
                                    "CircleRange",
                                    "SquareRange",
                                    {5, 5, 0},
                                    "50",
                                    {10, 5, 0}}));

class Placement : public PlacementFixture {};

TEST_F(Placement, ReachIsOnePointTwoOnBothAxesEdgesIncluded) {
    SceneOptions options;
    options.extra = Defenders({{4, 3}});
    Load(options);

    // The tap is 1.2 off on both axes at once, about 1.7 in a straight line, so the reach is a
    // square around the defender and not a circle.
    TapExactly({5.2F, 4.2F});
    EXPECT_TRUE(Shown("Cursor/CircleRange"));

    TapExactly({7, 7});  // only hides the indicator
    ASSERT_FALSE(Shown("Cursor/CircleRange"));
    // 1.25 to the right: the spot (5, 3) beside it opens the menu, pushed right.
    TapExactly({5.25F, 3});
    EXPECT_FALSE(Shown("Cursor/CircleRange"));
    ExpectMenuAt({6, 3});
}

TEST_F(Placement, EveryAcceptedTapClosesAnOpenMenu) {
    SceneOptions options;
    options.extra = Defenders({{8, 10}});
    Load(options);

    Tap({5.7F, 3.2F});
    ExpectMenuAt({5, 3});
    // With the menu open, a tap on the same open ground closes it and does nothing else. A further
    // tap is needed to open it again, here at another spot.
    Tap({5.7F, 3.2F});
    ExpectIdle();
    Tap({2.5F, 7.5F});
    ExpectMenuAt({2, 7});

    // Near a defender: the menu closes and the defender is selected.
    Tap({8.4F, 10.4F});
    EXPECT_FALSE(Shown("Cursor/BuildMenu"));
    EXPECT_FALSE(Shown("Cursor/CellMarker"));
    EXPECT_TRUE(Shown("Cursor/CircleRange"));
}

TEST_F(Placement, AfterASelectionTheNextTapOnlyHidesTheIndicator) {
    SceneOptions options;
    options.extra = Defenders({{4, 3}});
    Load(options);
    Tap({4.5F, 3.5F});
    ASSERT_TRUE(Shown("Cursor/CircleRange"));

    // This is open ground where a menu could open, as the second tap shows. The first one is spent
    // on hiding the range.
    Tap({7.5F, 7.5F});
    ExpectIdle();

    Tap({7.5F, 7.5F});
    ExpectMenuAt({7, 7});
}

TEST_F(Placement, ATapOnTheRoadOpensNothing) {
    SceneOptions options;
    options.nodes = kOneBand;
    Load(options);

    Tap({5.5F, 5.5F});

    ExpectIdle();
    // The tap would truncate to (5, 5), so a spot still at (0, 0) shows that the road refused it
    // before any spot was stored.
    EXPECT_EQ(Spot(), Vec2(0, 0));
}

struct EdgeCase {
    Vec2 tap;
    bool onRoad;
    // Left at zero and not checked when the tap is on the road.
    Vec2 spot;
};

TEST_F(Placement, RoadBandsHoldTheirLowerAndLeftEdgesOnly) {
    // The band covers x 5 to 7 and y 1 to 9. A tap at x 7 or y 9 is already off the road, but its
    // footprint still overlaps the band by one unit, so the spot moves one further: (7, 5) to (8,
    // 5) and (6, 9) to (6, 10).
    const EdgeCase cases[] = {
        {{5, 5}, true, {}}, {{7, 5}, false, {8, 5}}, {{6, 9}, false, {6, 10}}, {{6, 1}, true, {}}};
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tap (" << c.tap.x << ", " << c.tap.y << ")");
        SceneOptions options;
        options.nodes = kOneBand;
        // Each case needs a fresh scene. A menu left open by one case would turn the next case's
        // tap into one that only closes it.
        Load(options);
        TapExactly(c.tap);
        if (c.onRoad) {
            ExpectIdle();
        } else {
            ExpectMenuAt(c.spot);
        }
    }
}

// ---- Blocked, swallowed and forbidden taps ----

struct BlockCase {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; the engine is passed
    // in, as each case loads its own scene.
    void (*block)(engine::Engine&);
};

TEST_F(Placement, TapsWhileAPanelOrTheTutorialPageShowsOpenNothingAndHideEverything) {
    const BlockCase cases[] = {
        {"settings panel",
         [](engine::Engine& e) { testsupport::Find(e, "HUD/SettingsPanel").SetActive(true); }},
        {"question dialog", [](engine::Engine& e) { testsupport::Find(e, "HUD/YesNo").SetActive(true); }},
        {"tutorial page",
         [](engine::Engine& e) {
             // Unlike the two panels, the tutorial page is known to the cursor through a flag on
             // UIManager, so no object is switched on here.
             testsupport::Get<game::UIManager>(e, "Cursor").SetHelpLevelPanelIsActive(true);
         }},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneOptions options;
        options.extra = Defenders({{8, 10}});
        Load(options);

        Tap({5.7F, 3.2F});
        ASSERT_TRUE(Shown("Cursor/BuildMenu"));
        // The block begins while the menu is open, so the next tap has to close that menu as well
        // as open nothing new.
        c.block(*engine_);
        Tap({2.5F, 7.5F});
        ExpectIdle();

        // Neither a selection nor a new menu while it lasts.
        Tap({8.2F, 10.2F});
        ExpectIdle();
        Tap({2.5F, 7.5F});
        ExpectIdle();
    }
}

TEST_F(Placement, ASwallowedTapChangesNothingAndTheNextOneWorks) {
    Load();
    Tap({5.7F, 3.2F});
    ASSERT_TRUE(Shown("Cursor/BuildMenu"));

    // Clears allowShowCanvas, which makes the next tap on the ground count for nothing.
    Manager().DisableAllowShowCanvas();
    Tap({2.5F, 7.5F});
    ExpectMenuAt({5, 3});
    // The swallowed tap sets the flag back, so one request costs exactly one tap. If it stayed
    // false, the cursor would ignore the ground from here on.
    EXPECT_EQ(State("allowShowCanvas"), true);

    // This tap works again, and as the menu is still open its work is to close it.
    Tap({2.5F, 7.5F});
    ExpectIdle();
}

TEST_F(Placement, TheReleaseOfAHeadUpDisplayButtonDoesNotOpenTheMenu) {
    Load();
    Press("HUD/Pause");

    // A time scale of 0 proves that the button really was pressed; without it, the idle cursor
    // could just mean that the touch missed everything.
    EXPECT_EQ(engine_->GetTime().TimeScale(), 0);
    ExpectIdle();
    // Taps work while the game is paused.
    Tap({5.7F, 3.2F});
    ExpectMenuAt({5, 3});
}

TEST_F(Placement, AForbiddenTapIsRefusedWithItsSignAndDoesNotUseUpAPendingSwallow) {
    SceneOptions options;
    options.extra = Defenders({{4, 3}});
    Load(options);
    Tap({4.5F, 3.5F});
    ASSERT_TRUE(Shown("Cursor/CircleRange"));

    // Leaves a swallow pending while the range is shown. The forbidden tap has to hide the range
    // yet leave the swallow for the next ordinary tap.
    Manager().DisableAllowShowCanvas();
    Tap({2.5F, 16.5F});
    ExpectIdle();
    // The sign appears in the frame after the tap, so one more frame has to run before it can be
    // seen.
    Step(*engine_);
    EXPECT_TRUE(Shown("Sign"));
    ExpectNearly(Position("Sign"), {2.5F, 16.5F, 0});

    Tap({7.5F, 7.5F});  // swallowed
    ExpectIdle();
    Tap({7.5F, 7.5F});
    ExpectMenuAt({7, 7});
}

TEST_F(Placement, WithoutForbiddenCollidersNoTapIsForbidden) {
    SceneOptions options;
    // With the default colliders the tap at (8.5, 16.5) further down raises the sign; here the
    // same point is open ground.
    options.forbiddenColliders = false;
    Load(options);

    Tap({5.7F, 3.2F});  // nothing there
    ExpectMenuAt({5, 3});
    // Closes the menu again, so that the next tap can open one at its own spot.
    Tap({5.7F, 3.2F});
    Tap({8.5F, 16.5F});  // a collider that is not one of the level's forbidden two
    ExpectMenuAt({8, 16});
    Step(*engine_);
    EXPECT_FALSE(Shown("Sign"));
}

// The coin label sits at the top left of the fixture's head-up display.
constexpr Vec2 kOnCoinLabel{100, 60};

TEST_F(Placement, ATouchBegunOrEndedOnTheHeadUpDisplayOpensNothingAndSwallowsNothing) {
    struct Case {
        const char* name;
        // The two ends of the touch are set apart because either one alone on the label must be
        // enough to keep the touch off the ground.
        bool beginOnLabel;
        bool endOnLabel;
    };
    const Case cases[] = {{"tapped on the coin label", true, true},
                          {"begun on the label, lifted over the ground", true, false},
                          {"begun on the ground, lifted over the label", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        // The camera belongs to the scene just loaded, so it is fetched again for every case and
        // not kept across loads.
        const auto* camera = engine::Camera::Main(engine_->GetScene());
        const Vec2 ground = camera->WorldToScreenPoint(Vec3(5.7F, 3.2F, 0));
        engine_->GetInput().SetTouch(engine::TouchPhase::Began, c.beginOnLabel ? kOnCoinLabel : ground);
        // Each phase gets a frame of its own; setting the second one straight away would replace
        // the first before the engine had seen it.
        engine_->Frame(1.0F / 60.0F);
        engine_->GetInput().SetTouch(engine::TouchPhase::Ended, c.endOnLabel ? kOnCoinLabel : ground);
        engine_->Frame(1.0F / 60.0F);
        ExpectIdle();
        // A swallow left behind here would cost the player the next tap, which is why that tap
        // must open the menu at the first try.
        EXPECT_EQ(State("allowShowCanvas"), true);

        Tap({5.7F, 3.2F});
        ExpectMenuAt({5, 3});
    }
}

TEST_F(Placement, AHeadUpDisplayButtonsReleaseStillUsesUpTheSwallowItAskedFor) {
    Load();
    Tap({5.7F, 3.2F});
    ASSERT_TRUE(Shown("Cursor/BuildMenu"));

    Press("HUD/Pause");
    // The pause button asks for a swallow and its own release uses it up, although that release is
    // kept from the ground. Otherwise the flag would still be false and the next real tap would be
    // lost.
    EXPECT_EQ(State("allowShowCanvas"), true);
    // The menu stays as it was: nothing of the release reached the ground.
    EXPECT_TRUE(Shown("Cursor/BuildMenu"));

    Tap({2.5F, 7.5F});
    ExpectIdle();
    Tap({2.5F, 7.5F});
    ExpectMenuAt({2, 7});
}

TEST_F(Placement, ADefenderStandingOverAForbiddenAreaIsSelectedWhereverItIsTapped) {
    SceneOptions options;
    // Its body reaches from x 3 to 5; the forbidden area ends at x 3.
    options.extra = Defenders({{4, 16}});
    Load(options);
    // The first point is inside the forbidden area and the second on its edge, yet both are within
    // 1.2 of (4, 16) on each axis: 1.1 and 0.2, then 1 and 0.9. Selecting a defender comes before
    // the forbidden check.
    for (const Vec2 tap : {Vec2{2.9F, 16.2F}, Vec2{3, 15.1F}, Vec2{4.5F, 16.5F}}) {
        SCOPED_TRACE(testing::Message() << "tap (" << tap.x << ", " << tap.y << ")");
        Tap({7.5F, 7.5F});  // clears whatever the last tap showed
        // Two taps hide the range whatever came before. In the first round they open and close a
        // menu; in later rounds the first hides the range and the second opens a menu, which the
        // tap under test then closes.
        Tap({7.5F, 7.5F});
        Tap(tap);
        EXPECT_TRUE(Shown("Cursor/CircleRange"));
        Step(*engine_);
        EXPECT_FALSE(Shown("Sign"));
    }
}

TEST_F(Placement, ASellButtonOverAForbiddenAreaSellsWithoutTheSign) {
    SceneOptions options;
    // The button below it lies over the forbidden area (y 15 to 17).
    options.extra = Defenders({{2, 18.5F}});
    Load(options);
    Tap({2.2F, 18.7F});
    ASSERT_TRUE(Shown("Cursor/CircleRange"));
    // The button hangs 1.6 below the defender, at 18.5 - 1.6 = 16.9, just under the area's top at
    // 17. The assertion stops the test from passing with a button that was laid out somewhere
    // else.
    ASSERT_LT(Position("Cursor/CircleRange/SellButton").y, 17);
    const int before = Coins();

    Press("Cursor/CircleRange/SellButton");
    Step(*engine_);

    EXPECT_GT(Coins(), before);
    EXPECT_EQ(engine_->GetScene().FindByPath("D0"), nullptr);
    EXPECT_FALSE(Shown("Sign"));
}

class ForbiddenSign : public PlacementFixture {
protected:
    // Sends one touch phase at a world point and runs one frame of the given length, so that tests
    // can count the sign's time in frames.
    void Touch(engine::TouchPhase phase, Vec2 world, float frameTime) {
        const auto* camera = engine::Camera::Main(engine_->GetScene());
        engine_->GetInput().SetTouch(phase, camera->WorldToScreenPoint(Vec3(world)));
        engine_->Frame(frameTime);
    }
    // Takes two frames, one per phase. The sign's time starts from the second, when the touch
    // ends.
    void TapFor(Vec2 world, float frameTime) {
        Touch(engine::TouchPhase::Began, world, frameTime);
        Touch(engine::TouchPhase::Ended, world, frameTime);
    }
};

TEST_F(ForbiddenSign, ShowsFromTheFrameAfterTheTapForOneSecondOfFrameTime) {
    Load();
    TapFor({8.5F, 16.5F}, 0.25F);
    // The camera clears the flag when the touch ends, before the cursor's tap step sets it again.
    EXPECT_EQ(State("allowForbiddenAS"), true);
    EXPECT_FALSE(Shown("Sign"));

    // Four frames of 0.25 make up the full second and the fifth hides the sign. 0.25 is exact in
    // binary, so rounding cannot move the limit by a frame.
    for (int frame = 1; frame <= 4; ++frame) {
        Step(*engine_, 1, 0.25F);
        EXPECT_TRUE(Shown("Sign")) << "frame " << frame;
    }
    Step(*engine_, 1, 0.25F);
    EXPECT_FALSE(Shown("Sign"));
    EXPECT_EQ(State("allowForbiddenAS"), false);
    ExpectNearly(Position("Sign"), {8.5F, 16.5F, 0});
}

TEST_F(ForbiddenSign, ASecondRefusedTapMovesItAndStartsTheSecondAgain) {
    Load();
    TapFor({8.5F, 16.5F}, 0.125F);
    Step(*engine_, 3, 0.125F);
    TapFor({1.5F, 15.5F}, 0.125F);  // half a second after the first
    ExpectNearly(Position("Sign"), {1.5F, 15.5F, 0});

    // Eight frames of 0.125 are one whole second counted from the second tap. If the time ran on
    // from the first tap, the sign would disappear about halfway through them.
    Step(*engine_, 8, 0.125F);
    EXPECT_TRUE(Shown("Sign"));
    Step(*engine_, 1, 0.125F);
    EXPECT_FALSE(Shown("Sign"));
}

TEST_F(ForbiddenSign, AnAcceptedTapClearsItAtOnce) {
    Load();
    TapFor({8.5F, 16.5F}, 0.1F);
    Step(*engine_, 1, 0.1F);
    ASSERT_TRUE(Shown("Sign"));

    TapFor({5.7F, 3.2F}, 0.1F);
    // About 0.4 seconds have passed since the refused tap, so the sign is gone because of the
    // accepted tap and not because its second ran out.
    Step(*engine_, 1, 0.1F);
    EXPECT_FALSE(Shown("Sign"));
    ExpectMenuAt({5, 3});
}

TEST_F(ForbiddenSign, WhilePausedItStaysUntilTheNextTouchEnds) {
    Load();
    engine_->GetTime().SetTimeScale(0);
    TapFor({8.5F, 16.5F}, 0.1F);
    // Ten seconds of frame time go by, but at time scale 0 none of it counts towards the sign's
    // second.
    Step(*engine_, 100, 0.1F);
    EXPECT_TRUE(Shown("Sign"));

    // Beginning a touch is not enough to clear the sign; the flag falls when the touch ends. The
    // point is outside the forbidden areas, so the touch does not raise the sign again.
    Touch(engine::TouchPhase::Began, {5.5F, 16.5F}, 0.1F);
    Step(*engine_, 1, 0.1F);
    EXPECT_TRUE(Shown("Sign"));
    Touch(engine::TouchPhase::Ended, {5.5F, 16.5F}, 0.1F);
    Step(*engine_, 1, 0.1F);
    EXPECT_FALSE(Shown("Sign"));
}

// ---- The build menu kept on screen ----

struct OffsetCase {
    const char* name;
    Vec2 tap;
    // Moves the view up or down. At 12 its lower edge is 12 - 9.6 = 2.4, so a spot at (5, 4) is
    // too near the bottom and the menu shifts up by 2; at 9.6 the edge would be at 0.
    float cameraY;
    // Local position of the menu under the cursor. Each axis is settled on its own and is -2, 0 or
    // 2 in these cases.
    Vec3 offset;
};

void PrintTo(const OffsetCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuOffset : public PlacementFixture, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(MenuOffset, KeepsTheMenuBoxInsideTheView) {
    const OffsetCase& c = GetParam();
    SceneOptions options;
    options.cameraY = c.cameraY;
    Load(options);
    // Left over from an earlier spot, to see that each case writes both coordinates.
    Object("Cursor/BuildMenu").SetLocalPosition({5, 5, 0});

    Tap(c.tap);

    ASSERT_TRUE(Shown("Cursor/BuildMenu"));
    EXPECT_EQ(Object("Cursor/BuildMenu").LocalPosition(), c.offset);
}

// The view spans x 0 to 10.8 and y from the camera's height less 9.6 to it plus 9.6. The top left tap
// keeps clear of the head-up display's labels, which take the touches on them.
INSTANTIATE_TEST_SUITE_P(
    Edges, MenuOffset,
    ::testing::Values(OffsetCase{"room all round", {5.5F, 10.5F}, 9.6F, {0, 0, 0}},
                      OffsetCase{"near the left edge", {2.5F, 10.5F}, 9.6F, {2, 0, 0}},
                      OffsetCase{"near the right edge", {8.5F, 10.5F}, 9.6F, {-2, 0, 0}},
                      OffsetCase{"near the top", {5.5F, 18.5F}, 9.6F, {0, -2, 0}},
                      OffsetCase{"near the bottom", {5.5F, 1.5F}, 9.6F, {0, 2, 0}},
                      OffsetCase{"top left corner: shifted on both axes", {2.5F, 18.05F}, 9.6F, {2, -2, 0}},
                      OffsetCase{"bottom right corner: shifted on both axes", {8.5F, 1.5F}, 9.6F, {-2, 2, 0}},
                      OffsetCase{"the bounds follow the camera", {5.5F, 4.5F}, 12, {0, 2, 0}}));

// ---- Buying ----

class Buying : public PlacementFixture {};

TEST_F(Buying, ExactlyEnoughCoinsBuildOnTheSpotAndOneTooFewBuildNothing) {
    struct Case {
        int coins;
        bool built;
        int coinsAfter;
    };
    // The round defender costs 100, so 100 coins end at exactly 0 and 99 stay untouched.
    for (const Case c : {Case{100, true, 0}, Case{99, false, 99}}) {
        SCOPED_TRACE(c.coins);
        Load();
        SetCoins(c.coins);
        Tap({5.7F, 3.2F});
        ASSERT_TRUE(Shown("Cursor/BuildMenu"));

        Press("Cursor/BuildMenu/BuyRound");

        const auto defenders = engine_->GetScene().FindAll<game::Defender>();
        // Must be an assertion, since the lines below read the first element.
        ASSERT_EQ(defenders.size(), c.built ? 1U : 0U);
        if (c.built) {
            EXPECT_EQ(defenders[0]->Object().Name(), "TestRoundDefender");
            EXPECT_EQ(defenders[0]->Object().Position(), Vec3(5, 3, 0));
        }
        EXPECT_EQ(Coins(), c.coinsAfter);
        // The same release closes the menu.
        EXPECT_FALSE(Shown("Cursor/BuildMenu"));
    }
}

TEST_F(Buying, TooFewCoinsLeaveTheMenuOpenAndAHiddenMenuBuysNothing) {
    Load();
    SetCoins(74);
    Tap({5.7F, 3.2F});
    // Called directly and not through the button, because the release of a pressed button also
    // closes the menu and would hide that a failed purchase leaves it open.
    Manager().InstantiateToxicDefender();
    EXPECT_TRUE(Shown("Cursor/BuildMenu"));
    EXPECT_TRUE(engine_->GetScene().FindAll<game::Defender>().empty());

    // More than enough coins, so that from here on the closed menu is the only thing standing in
    // the way of a purchase.
    SetCoins(500);
    Tap({5.7F, 3.2F});
    ASSERT_FALSE(Shown("Cursor/BuildMenu"));
    Manager().InstantiateToxicDefender();
    Manager().InstantiateFireDefender();
    Step(*engine_);
    EXPECT_TRUE(engine_->GetScene().FindAll<game::Defender>().empty());
    EXPECT_EQ(Coins(), 500);
}

TEST_F(Buying, ANewDefenderIsSelectedByTheNextNearTapAndPushesTheNextSpot) {
    Load();
    SetCoins(300);
    Tap({6.5F, 3.5F});
    Press("Cursor/BuildMenu/BuyRound");
    ASSERT_EQ(engine_->GetScene().FindAll<game::Defender>().size(), 1U);

    // One tap selects the new defender, so the purchase left no swallow pending and the defender
    // is found without reloading the scene.
    Tap({6.4F, 3.4F});
    EXPECT_TRUE(Shown("Cursor/CircleRange"));
    EXPECT_EQ(Position("Cursor"), Vec3(6, 3, 0));

    Tap({7.5F, 3.5F});  // hides the range
    // The tap truncates to (7, 3), whose footprint overlaps the new defender at (6, 3), so the
    // spot moves right to x 6 + 2 = 8. At 1.5 away in x, the tap is out of selecting reach.
    Tap({7.5F, 3.5F});
    ExpectMenuAt({8, 3});
}

// ---- Selling ----

class Selling : public PlacementFixture {};

TEST_F(Selling, TheSellButtonRefundsHalfThePriceAndItsReleaseOpensNothing) {
    struct Case {
        const char* templateName;
        const char* indicator;
        int refund;
    };
    for (const Case c :
         {Case{"TestRoundDefender", "CircleRange", 50}, Case{"TestBoxDefender", "SquareRange", 37}}) {
        SCOPED_TRACE(c.templateName);
        SceneOptions options;
        options.extra = json::array({DefenderAt(c.templateName, "Sold", {4, 9})});
        Load(options);
        SetCoins(10);
        Tap({4.5F, 9.5F});
        const std::string indicator = std::string("Cursor/") + c.indicator;
        ASSERT_TRUE(Shown(indicator));

        Press(indicator + "/SellButton");

        EXPECT_EQ(Coins(), 10 + c.refund);
        EXPECT_TRUE(engine_->GetScene().FindAll<game::Defender>().empty());
        ExpectIdle();
        // A sale asks for a swallow, and the release of the sell button itself uses it up. The
        // next tap therefore opens the menu at the first try.
        EXPECT_EQ(State("allowShowCanvas"), true);
        // The sale left the spot free.
        Tap({4.5F, 9.5F});
        ExpectMenuAt({4, 9});
    }
}

TEST_F(Selling, ASaleSwallowsTheNextTap) {
    SceneOptions options;
    options.extra = Defenders({{4, 9}});
    Load(options);
    Tap({4.5F, 9.5F});

    // A direct call brings no touch release with it, so the swallow the sale asks for is still
    // pending and falls on the next tap.
    Manager().SellDefender();
    Step(*engine_);
    ExpectIdle();

    Tap({7.5F, 7.5F});
    ExpectIdle();
    Tap({7.5F, 7.5F});
    ExpectMenuAt({7, 7});
}

TEST_F(Selling, EveryDefenderAtTheSellTargetIsSoldAndNothingElse) {
    SceneOptions options;
    options.extra =
        json::array({DefenderAt("TestRoundDefender", "A", {4, 9}), DefenderAt("TestBoxDefender", "B", {4, 9}),
                     DefenderAt("TestRoundDefender", "C", {8, 9})});
    Load(options);
    SetCoins(0);
    Tap({4.5F, 9.5F});

    // The tap picked only A, but the sale goes by the stored position, so B at the same point is
    // sold too and C, four units away, is left.
    Manager().SellDefender();
    Step(*engine_);

    EXPECT_EQ(Coins(), 50 + 37);
    const auto left = engine_->GetScene().FindAll<game::Defender>();
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0]->Object().Name(), "C");
}

TEST_F(Selling, ADefenderSoldTwiceInOneFrameIsPaidForOnce) {
    SceneOptions options;
    options.extra = Defenders({{4, 9}});
    Load(options);
    SetCoins(0);
    Tap({4.5F, 9.5F});

    Manager().SellDefender();
    // No frame runs between the two calls. A sale that paid again for a defender already on its
    // way out would bring the total to 100.
    Manager().SellDefender();
    Step(*engine_);

    EXPECT_EQ(Coins(), 50);
}

TEST_F(Selling, WithNoDefenderAtTheSellTargetNothingHappens) {
    SceneOptions options;
    options.extra = Defenders({{4, 9}});
    Load(options);
    SetCoins(0);
    Tap({4.5F, 9.5F});
    // One unit away is still within the 1.2 reach of a tap, but a sale does not use that reach: it
    // needs a defender at the stored position.
    Object("D0").SetPosition({5, 9, 0});

    Manager().SellDefender();
    Step(*engine_);

    EXPECT_EQ(Coins(), 0);
    // A sale that finds nothing leaves the selection as it was.
    EXPECT_TRUE(Shown("Cursor/CircleRange"));
    EXPECT_EQ(engine_->GetScene().FindAll<game::Defender>().size(), 1U);
}

TEST_F(Selling, WhatTheDefenderFiredGoesWithIt) {
    for (const char* behaviour : {"StableDefender", "RotatebleDefender", "TechnologicDefender"}) {
        SCOPED_TRACE(behaviour);
        SceneOptions options;
        options.extra =
            json::array({{{"name", "Tower"},
                          {"position", {4, 9, 0}},
                          {"components", json::array({{{"type", "Defender"}, {"defenderCost", 60}},
                                                      {{"type", behaviour}},
                                                      {{"type", "BoxCollider2D"}, {"size", {2, 2}}}})}},
                         {{"name", "Shot"}, {"position", {4, 12, 0}}}});
        Load(options);
        engine::GameObject& tower = Object("Tower");
        // The components carry no names of their own here, so the one under test is found through
        // the type registry by its registered name, and the shot is then handed to its projectiles
        // field.
        for (const auto& component : tower.Components()) {
            if (engine_->Types().Find(component->Kind())->name == behaviour) {
                testsupport::SetField(*engine_, *component, "projectiles", "Shot");
            }
        }
        SetCoins(0);
        Tap({4.5F, 9.5F});

        Press("Cursor/SquareRange/SellButton");

        // Half of the tower's cost of 60; the shot adds nothing to the refund.
        EXPECT_EQ(Coins(), 30);
        EXPECT_EQ(engine_->GetScene().FindByPath("Shot"), nullptr);
        EXPECT_EQ(engine_->GetScene().FindByPath("Tower"), nullptr);
    }
}

TEST_F(Selling, TheSellButtonKeepsItsSizeWhateverTheRange) {
    SceneOptions options;
    options.extra = json::array({DefenderAt("TestBoxDefender", "Box", {4, 9})});
    Load(options);
    // Read before the tap, while the indicator still has its authored scale. The selection then
    // scales it to 2 by 6 for the box range, and a child that did not make up for this would be
    // stretched with it.
    const Vec3 authored = Object("Cursor/SquareRange/SellButton").LossyScale();

    Tap({4.5F, 9.5F});

    const engine::GameObject& button = Object("Cursor/SquareRange/SellButton");
    EXPECT_FLOAT_EQ(button.LossyScale().x, authored.x);
    EXPECT_FLOAT_EQ(button.LossyScale().y, authored.y);
    EXPECT_FLOAT_EQ(button.Position().x, 4);
    // The distance is also kept in world units: 1.6 below the defender, not 1.6 times the
    // indicator's scale.
    EXPECT_FLOAT_EQ(button.Position().y, 9 - 1.6F);
}

struct SellLayoutCase {
    const char* name;
    std::vector<Vec2> neighbours;
    Vec2 button;
};

void PrintTo(const SellLayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class SellButtonLayout : public PlacementFixture, public ::testing::WithParamInterface<SellLayoutCase> {};

// The selected defender stands at (4, 9); the fixture's sell button is 1.4 by 0.6, authored 1.6 below.
TEST_P(SellButtonLayout, TheSellButtonCoversNoOtherDefendersReach) {
    const SellLayoutCase& c = GetParam();
    // The selected defender comes first and the neighbours after it. All neighbours are more than
    // 1.2 from the tap at (4.3, 9.3) on at least one axis, so none of them can take the selection.
    std::vector<Vec2> positions{{4, 9}};
    positions.insert(positions.end(), c.neighbours.begin(), c.neighbours.end());
    SceneOptions options;
    options.extra = Defenders(positions);
    Load(options);

    Tap({4.3F, 9.3F});

    ASSERT_TRUE(Shown("Cursor/CircleRange"));
    const Vec3 button = Position("Cursor/CircleRange/SellButton");
    // The position passes through the scaled indicator, so it is compared with a small tolerance.
    EXPECT_NEAR(button.x, c.button.x, 1e-4);
    EXPECT_NEAR(button.y, c.button.y, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    AroundTheDefender, SellButtonLayout,
    ::testing::Values(
        SellLayoutCase{"no neighbours: below, as authored", {}, {4, 7.4F}},
        SellLayoutCase{"a neighbour two below: above", {{4, 7}}, {4, 10.6F}},
        SellLayoutCase{"a diagonal neighbour below leaves room below", {{6, 7}}, {4, 7.4F}},
        SellLayoutCase{"neighbours below and above: to the right", {{4, 7}, {4, 11}}, {5.95F, 9}},
        SellLayoutCase{"and one on the right: to the left", {{4, 7}, {4, 11}, {6, 9}}, {2.05F, 9}},
        SellLayoutCase{"hemmed in: on its own defender", {{4, 7}, {4, 11}, {6, 9}, {2, 9}}, {4, 9}}));

TEST_F(Selling, TappingTheNeighbourBelowSelectsItAndSellsNothing) {
    SceneOptions options;
    options.extra = Defenders({{4, 9}, {4, 7}});
    Load(options);
    Tap({4.3F, 9.3F});
    ASSERT_TRUE(Shown("Cursor/CircleRange"));
    const int before = Coins();

    // Where the sell button would sit if it kept its authored place: the neighbour's upper half.
    Tap({4.2F, 7.5F});
    Step(*engine_);

    EXPECT_EQ(Coins(), before);
    EXPECT_NE(engine_->GetScene().FindByPath("D0"), nullptr);
    EXPECT_NE(engine_->GetScene().FindByPath("D1"), nullptr);
    EXPECT_TRUE(Shown("Cursor/CircleRange"));
    // The selection moves straight to the neighbour. The rule that a tap after a selection only
    // hides the range applies to open ground, not to a tap within reach of a defender.
    EXPECT_EQ(State("selectedDefender"), json::array({4.0, 7.0, 0.0}));
}

// ---- The target arrow ----

class TargetArrow : public PlacementFixture {
protected:
    // Starts each test with the menu open at (5, 3), so that the tests can see the arrow take its
    // place and the cursor leave that spot.
    void SetUp() override {
        SceneOptions options;
        options.extra = json::array({EnemyAt("Runner", {3, 12}), EnemyAt("Other", {8, 12})});
        Load(options);
        Tap({5.7F, 3.2F});
        ASSERT_TRUE(Shown("Cursor/BuildMenu"));
    }
    // The pointer belongs to the scene and is good only while that enemy is in it.
    game::Enemy* EnemyNamed(const std::string& name) {
        return &testsupport::Get<game::Enemy>(*engine_, name);
    }
    // Time already spent on the enemy, in seconds; the frame that first shows the arrow does not
    // add to it.
    float Timer() { return State("timer").get<float>(); }
};

TEST_F(TargetArrow, FirstFrameInPlaceThenRidesOnTheEnemyUntilMoreThanOnePointOneSeconds) {
    Manager().EnableArrowSelection(EnemyNamed("Runner"));

    Step(*engine_, 1, 0.25F);
    EXPECT_TRUE(Shown("Cursor/Arrow"));
    EXPECT_FALSE(Shown("Cursor/BuildMenu"));
    EXPECT_FALSE(Shown("Cursor/CellMarker"));
    EXPECT_EQ(Position("Cursor"), Vec3(5, 3, 0));

    // Timer 0, 0.25, 0.5, 0.75 and 1.0 are all within 1.1: five frames on the enemy, which walks on.
    for (int frame = 1; frame <= 5; ++frame) {
        Object("Runner").SetPosition({3, 12 + static_cast<float>(frame), 0});
        Step(*engine_, 1, 0.25F);
        EXPECT_TRUE(Shown("Cursor/Arrow")) << frame;
        EXPECT_EQ(Position("Cursor"), Vec3(3, 12 + static_cast<float>(frame), 0)) << frame;
    }
    // Moved once more so that a cursor still following would be noticed. The timer now stands at
    // 1.25, past 1.1, so this frame hides the arrow, sets the timer back to 0 and leaves the
    // cursor at the last followed point, y 17.
    Object("Runner").SetPosition({3, 20, 0});
    Step(*engine_, 1, 0.25F);
    EXPECT_FALSE(Shown("Cursor/Arrow"));
    EXPECT_EQ(State("allowArrowMark"), false);
    EXPECT_EQ(Timer(), 0);
    EXPECT_EQ(Position("Cursor"), Vec3(3, 17, 0));
}

TEST_F(TargetArrow, RidingHidesTheMenuAndTheRangeIndicators) {
    // Switched on by hand, because a tap that selects a defender closes the menu and the test
    // needs both showing at once.
    Object("Cursor/CircleRange").SetActive(true);
    Manager().EnableArrowSelection(EnemyNamed("Runner"));
    Step(*engine_, 2, 0.25F);
    ExpectIdle();
}

TEST_F(TargetArrow, GoneInTheFrameAfterTheEnemyDies) {
    Manager().EnableArrowSelection(EnemyNamed("Runner"));
    Step(*engine_, 2, 0.25F);
    engine_->GetScene().Destroy(&Object("Runner"));
    // This frame takes the enemy out of the scene. The arrow only has to be gone after the next
    // one, and by then the cursor must no longer rely on the enemy it was given.
    Step(*engine_, 1, 0.25F);
    ASSERT_EQ(engine_->GetScene().FindByPath("Runner"), nullptr);

    Step(*engine_, 1, 0.25F);
    EXPECT_FALSE(Shown("Cursor/Arrow"));
    EXPECT_EQ(State("allowArrowMark"), false);
}

TEST_F(TargetArrow, APauseHidesItAndTheResumeFinishesTheRemainingTime) {
    Manager().EnableArrowSelection(EnemyNamed("Runner"));
    Step(*engine_, 3, 0.25F);  // shown, then two frames on the enemy
    ASSERT_EQ(Timer(), 0.5F);

    Manager().SetArrowSelection(false);
    // One second passes while the arrow is hidden. If the timer kept running it would go from 0.5
    // to 1.5 and the mark would be over before the resume.
    Step(*engine_, 4, 0.25F);
    EXPECT_FALSE(Shown("Cursor/Arrow"));

    // Unlike EnableArrowSelection, this keeps the enemy and the timer, so the mark goes on from
    // 0.5. The frame that shows the arrow again adds nothing.
    Manager().SetArrowSelection(true);
    Step(*engine_, 1, 0.25F);  // shown again
    ASSERT_TRUE(Shown("Cursor/Arrow"));
    Step(*engine_, 3, 0.25F);  // 0.5, 0.75 and 1.0
    EXPECT_TRUE(Shown("Cursor/Arrow"));
    Step(*engine_, 1, 0.25F);
    EXPECT_FALSE(Shown("Cursor/Arrow"));
}

TEST_F(TargetArrow, AResumeAfterTheMarkExpiredShowsItForAFullPeriodAgain) {
    Manager().EnableArrowSelection(EnemyNamed("Runner"));
    // One frame shows the arrow, five ride on the enemy and the seventh hides it; the eighth makes
    // sure it stays hidden.
    Step(*engine_, 8, 0.25F);
    ASSERT_FALSE(Shown("Cursor/Arrow"));

    Manager().SetArrowSelection(true);
    // The enemy is still remembered after the mark has expired and the timer is back at 0, so the
    // count is the full one again: one frame to show and five to ride, with the next one hiding
    // it.
    Step(*engine_, 6, 0.25F);
    EXPECT_TRUE(Shown("Cursor/Arrow"));
    Step(*engine_, 1, 0.25F);
    EXPECT_FALSE(Shown("Cursor/Arrow"));
}

TEST_F(TargetArrow, AnotherEnemyTakesTheArrowAndStartsItsTimeAgain) {
    Manager().EnableArrowSelection(EnemyNamed("Runner"));
    Step(*engine_, 4, 0.25F);
    // Four frames give three steps of 0.25, as the first only shows the arrow.
    ASSERT_EQ(Timer(), 0.75F);

    Manager().EnableArrowSelection(EnemyNamed("Other"));
    // Checked before any frame runs: the call itself resets the timer.
    EXPECT_EQ(Timer(), 0);
    Step(*engine_, 1, 0.25F);
    // The arrow is already showing, so there is no first frame in place and the cursor goes to the
    // new enemy at once.
    EXPECT_EQ(Position("Cursor"), Vec3(8, 12, 0));
}

TEST_F(TargetArrow, AMissingEnemyChangesNothing) {
    // A null enemy is ignored: the mark is not set, so the open menu is not closed for an arrow
    // with nothing to point at.
    Manager().EnableArrowSelection(nullptr);
    Step(*engine_, 2, 0.25F);
    EXPECT_EQ(State("allowArrowMark"), false);
    EXPECT_FALSE(Shown("Cursor/Arrow"));
    EXPECT_TRUE(Shown("Cursor/BuildMenu"));
}

}  // namespace

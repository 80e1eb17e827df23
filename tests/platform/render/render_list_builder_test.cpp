// What the frame's render list holds: drawing order across sprites, lines and canvases, what is
// skipped, and where quads, lines and texts land in reference-screen pixels.
#include "support/TestSupport.h"

#include "platform/engine/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderListBuilder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalAdView.h"
#include "platform/services/LocalPurchaseService.h"
#include "platform/services/LocalPurchaseView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace {

using engine::Color;
using engine::DrawItem;
using engine::Vec2;
using nlohmann::json;

// A camera at the origin with size 5: 192 pixels per world unit, the origin at (540, 960).
json CameraObject() {
    // The background colour here is what the builder must report as the list's clear colour while
    // this camera is in the scene. Size 5 is half the visible height, so 1920 pixels over 10 units
    // gives the 192 pixels per unit used in the expected numbers below.
    return {
        {"name", "Camera"},
        {"tag", "MainCamera"},
        {"position", {0, 0, -10}},
        {"components",
         json::array({{{"type", "Camera"}, {"orthographicSize", 5}, {"backgroundColour", {10, 20, 30}}}})}};
}

// No picture and no size are set, so such a sprite draws as a plain quad told apart by its red
// value. The order argument becomes the sorting order that the ordering tests compare.
json Sprite(const std::string& name, int order, int red, json extra = json::object()) {
    json object = {
        {"name", name},
        {"components",
         json::array({{{"type", "SpriteRenderer"}, {"sortingOrder", order}, {"colour", {red, 0, 0, 255}}}})}};
    // The merge replaces whole top-level keys, so it suits "position", "scale" or "active". An
    // extra with its own "components" would throw away the renderer built above; tests that need
    // more renderer fields write into components[0] afterwards instead.
    object.update(extra);
    return object;
}

// The element is one unit square at the canvas origin, which lies on the screen for both kinds of
// canvas, so it is not skipped for its place. Tests that use it look at order alone, by the red
// value.
json ImageElement(const std::string& name, int red) {
    return {{"name", name},
            {"position", {0, 0, 0}},
            {"components", json::array({{{"type", "RectTransform"}, {"size", {1, 1}}},
                                        {{"type", "Image"}, {"colour", {red, 0, 0, 255}}}})}};
}

// The mode is the scene's text for the canvas kind: "World" canvases are sorted among the sprites,
// "Screen" ones come after them. The children are taken by value and moved in, so a caller can
// pass a temporary array.
json CanvasObject(const std::string& name, const char* mode, int order, json children) {
    return {
        {"name", name},
        {"components", json::array({{{"type", "Canvas"}, {"renderMode", mode}, {"sortingOrder", order}}})},
        {"children", std::move(children)}};
}

// Each call starts from a fresh list, so nothing carries over from an earlier frame, and without a
// camera the clear colour keeps its default. Code that holds a reference to an item must first
// keep the returned list in a variable, since the items die with it.
engine::RenderList Build(engine::Engine& engine) {
    engine::RenderList list;
    engine::RenderListBuilder::Build(engine, list);
    return list;
}

// Each quad's red byte: the tests tell their drawables apart by it.
std::vector<int> QuadReds(const engine::RenderList& list) {
    std::vector<int> reds;
    for (const DrawItem& item : list.Items()) {
        // Lines and texts are passed over, so the result is the drawing order of the quads alone.
        // A test that must also rule out other kinds of item has to check the size of the list
        // itself.
        if (item.kind == DrawItem::Kind::Quad) {
            reds.push_back(item.quad.colour.RedByte());
        }
    }
    return reds;
}

// Corners are compared by index, so the same rectangle listed from another starting corner fails.
// The order is bottom left, bottom right, top right, top left before any turning, and y grows
// downwards on the screen, so the bottom corners have the larger y.
void ExpectCorners(const engine::DrawQuad& quad, const std::array<Vec2, 4>& expected) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A mismatch does not stop the loop, so one failing run reports each wrong corner. The
        // tolerance is a thousandth of a pixel, room for float rounding in the projection.
        EXPECT_NEAR(quad.corners[i].x, expected[i].x, 1e-3) << "corner " << i;
        EXPECT_NEAR(quad.corners[i].y, expected[i].y, 1e-3) << "corner " << i;
    }
}

// World drawables sort by order across kinds: Near at 0 gives 10, the Menu canvas at 1 gives 20,
// Far at 2 gives 30. Screen canvases follow, sorted among themselves: Hud at -5 gives 50, Top at 3
// gives 60. Hud's -5 is lower than every world order, yet it still draws after them.
TEST(RenderListOrder, SortsWorldDrawablesTogetherThenScreenCanvasesOnTop) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(
        *engine, {{"objects", json::array({
                                  CameraObject(),
                                  CanvasObject("Top", "Screen", 3, json::array({ImageElement("Badge", 60)})),
                                  Sprite("Far", 2, 30),
                                  CanvasObject("Hud", "Screen", -5, json::array({ImageElement("Bar", 50)})),
                                  Sprite("Near", 0, 10),
                                  CanvasObject("Menu", "World", 1, json::array({ImageElement("Mark", 20)})),
                                  Sprite("Hidden", 1, 99, {{"active", false}}),
                                  CanvasObject("Gone", "World", 1, json::array({ImageElement("Lost", 98)})),
                                  Sprite("Off", 1, 97),
                              })}});
    // Together with Hidden, which is loaded inactive, these calls cover three ways of being
    // skipped: an inactive object, an inactive canvas whose child was never switched off itself,
    // and a disabled component on an active object. The reds 99, 98 and 97 must therefore be
    // missing from the list.
    testsupport::Find(*engine, "Gone").SetActive(false);
    testsupport::Get<engine::SpriteRenderer>(*engine, "Off").SetEnabled(false);

    const engine::RenderList list = Build(*engine);
    EXPECT_EQ(QuadReds(list), (std::vector<int>{10, 20, 30, 50, 60}));
    EXPECT_EQ(list.clearColour, Color::FromBytes(10, 20, 30));
}

// The three sprites share order 0, so only the tie rule decides. Sorting ties by creation would
// still give 1, 2, 3 after the move; walking the hierarchy gives 2, 1, 3.
TEST(RenderListOrder, EqualSortingOrdersFollowTheHierarchyNotCreation) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(
        *engine, {{"objects", json::array({CameraObject(), Sprite("First", 0, 1), Sprite("Second", 0, 2),
                                           Sprite("Third", 0, 3)})}});
    // Second's child now, so it draws right after Second and before Third.
    testsupport::Find(*engine, "First").SetParent(&testsupport::Find(*engine, "Second"));
    EXPECT_EQ(QuadReds(Build(*engine)), (std::vector<int>{2, 1, 3}));
}

// The walk goes depth first: Parent, its Child, then Sibling, hence 1, 2, 3. A walk level by level
// would give 1, 3, 2, which is why the child has a sibling of its parent beside it.
TEST(RenderListOrder, ElementsOfACanvasDrawParentsBeforeChildren) {
    auto engine = testsupport::MakeEngine();
    json parent = ImageElement("Parent", 1);
    parent["children"] = json::array({ImageElement("Child", 2)});
    testsupport::LoadScene(
        *engine, {{"objects", json::array({CanvasObject(
                                  "UI", "Screen", 0, json::array({parent, ImageElement("Sibling", 3)}))})}});
    EXPECT_EQ(QuadReds(Build(*engine)), (std::vector<int>{1, 2, 3}));
}

// World drawables need a camera to be projected, so the sprite is dropped without one, while a
// screen canvas is laid out in screen pixels and still draws.
TEST(RenderListOrder, WithoutACameraOnlyScreenCanvasesAreDrawn) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(
        *engine, {{"objects",
                   json::array({Sprite("World", 0, 1),
                                CanvasObject("Hud", "Screen", 0, json::array({ImageElement("Bar", 2)}))})}});
    const engine::RenderList list = Build(*engine);
    EXPECT_EQ(QuadReds(list), std::vector<int>{2});
    // Compared with a newly made list rather than a fixed colour, so the test still holds if the
    // default clear colour is changed.
    EXPECT_EQ(list.clearColour, engine::RenderList{}.clearColour);
}

// The canvas has a high sorting order, 99, to show that advertisements do not take part in canvas
// sorting but are added after it. The expected reds come from drawing the same service through its
// own view, so a new look for the advertisements does not break the test.
TEST(RenderListOrder, TheLocalAdvertisementsDrawOverTheScreenCanvases) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(
        *engine, {{"objects",
                   json::array({CanvasObject("Hud", "Screen", 99, json::array({ImageElement("Bar", 2)}))})}});
    auto* ads = dynamic_cast<engine::LocalAdService*>(&engine->Ads());
    // The cast gives null if the engine runs another kind of advertisement service; the assertion
    // ends the test there, before the pointer is used.
    ASSERT_NE(ads, nullptr);
    // Built once before anything is shown, which proves that the extra quads found later come from
    // the two show calls.
    EXPECT_EQ(QuadReds(Build(*engine)), std::vector<int>{2});

    ads->SetReadiness(true, true);
    ads->ShowBanner();
    ads->ShowInterstitial();
    engine::RenderList shown;
    engine::LocalAdView(*ads).Draw(shown);
    // If the view drew nothing, the expected list would stay {2} and the final comparison would
    // pass without proving anything.
    ASSERT_FALSE(shown.Items().empty());

    std::vector<int> expected{2};
    const std::vector<int> advertisements = QuadReds(shown);
    expected.insert(expected.end(), advertisements.begin(), advertisements.end());
    EXPECT_EQ(QuadReds(Build(*engine)), expected);
}

// A store's listener that is never asked anything the drawing depends on.
class SilentListener : public engine::PurchaseListener {
public:
    void OnInitialized(engine::StoreController& /*controller*/,
                       engine::ExtensionProvider& /*extensions*/) override {}
    void OnInitializeFailed(const std::string& /*reason*/) override {}
    // A value has to be returned here, and Complete asks for no further handling. The test below
    // compares the drawing while the dialog is still open, so it does not depend on this answer.
    engine::PurchaseProcessingResult ProcessPurchase(const engine::PurchaseEvent& /*purchase*/) override {
        return engine::PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const engine::Product& /*product*/, const std::string& /*reason*/) override {}
};

TEST(RenderListOrder, TheLocalStoreDialogDrawsOverTheAdvertisements) {
    // Declared before the engine and so destroyed after it: the store inside the engine is handed
    // this listener, which must stay alive for as long as the store may call it.
    SilentListener listener;
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(
        *engine, {{"objects",
                   json::array({CanvasObject("Hud", "Screen", 99, json::array({ImageElement("Bar", 2)}))})}});
    auto* ads = dynamic_cast<engine::LocalAdService*>(&engine->Ads());
    auto* store = dynamic_cast<engine::LocalPurchaseService*>(&engine->Store());
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(store, nullptr);
    ads->SetReadiness(true, false);
    ads->ShowBanner();
    engine::PurchaseConfiguration configuration;
    // The product is registered before the store is initialized, and the same name and type are
    // used for the purchase below. Keep the order: configure, initialize, update, then buy through
    // the controller. The assertion on the open dialog stops the test if these steps did not lead
    // to one.
    configuration.AddProduct("one_tl_donate", engine::ProductType::Consumable);
    store->Initialize(listener, configuration);
    store->Update(1);
    store->Controller().InitiatePurchase({"one_tl_donate", engine::ProductType::Consumable});
    ASSERT_TRUE(store->DialogOpen());

    engine::RenderList banner;
    engine::LocalAdView(*ads).Draw(banner);
    engine::RenderList dialog;
    engine::LocalPurchaseView(*store).Draw(dialog);
    ASSERT_FALSE(dialog.Items().empty());

    std::vector<int> expected{2};
    // The order of this pair is the claim under test: the canvas first, then the banner, then the
    // dialog on top. Each part was drawn into a list of its own, so the reds can be joined in that
    // order and compared with the frame's full list.
    for (const engine::RenderList* shown : {&banner, &dialog}) {
        const std::vector<int> reds = QuadReds(*shown);
        expected.insert(expected.end(), reds.begin(), reds.end());
    }
    EXPECT_EQ(QuadReds(Build(*engine)), expected);
}

class ImageFill : public ::testing::Test {
protected:
    // The engine already exists here, because its member initializer runs when the fixture is
    // constructed, before SetUp. The canvas names no render mode and no scale, and its bar lands
    // on the screen at its own size, one canvas unit to a pixel.
    void SetUp() override {
        // A 400 x 100 bar centred on the screen: x 340..740, y 910..1010.
        testsupport::LoadScene(*engine_, json::parse(R"({"objects": [{
            "name": "UI", "components": [{"type": "Canvas"}],
            "children": [{"name": "Bar", "position": [540, 960, 0], "components": [
                {"type": "RectTransform", "size": [400, 100]}, {"type": "Image", "sprite": null}]}]}]})"));
    }

    // Builds a new list on each call, so a change made to the bar just before is seen. The quad is
    // returned by value because the list it lies in ends with this method.
    engine::DrawQuad OnlyQuad() {
        const engine::RenderList list = Build(*engine_);
        EXPECT_EQ(list.Items().size(), 1U);
        return list.Items().front().quad;
    }

    std::unique_ptr<engine::Engine> engine_ = testsupport::MakeEngine();
};

// The fill shortens the quad and its texture range by the same share, so the picture is cut off
// rather than squeezed. Horizontal 0.25 keeps 0.25 * 400 = 100 pixels from the left: x runs from
// 340 to 440 and u1 is 0.25. The start of the range, u0 and v0, stays 0 in each case.
TEST_F(ImageFill, FillAmountCropsTheQuadAndItsPicture) {
    struct Case {
        const char* method;
        float amount;
        float u1;
        float v1;
        std::array<Vec2, 4> corners;
    };
    // "None" ignores its amount of 0.3 and draws the full bar. Vertical fill grows from the
    // bottom: 0.5 of 100 pixels moves the top edge from 910 down to 960. Amounts outside 0 to 1
    // are clamped: 1.5 draws the full bar, and -0.5 gives a quad of no width that is still in the
    // list, as the single-item check requires.
    const Case cases[] = {
        {"None", 0.3F, 1, 1, {{{340, 1010}, {740, 1010}, {740, 910}, {340, 910}}}},
        {"Horizontal", 0.25F, 0.25F, 1, {{{340, 1010}, {440, 1010}, {440, 910}, {340, 910}}}},
        {"Horizontal", 1.5F, 1, 1, {{{340, 1010}, {740, 1010}, {740, 910}, {340, 910}}}},
        {"Horizontal", -0.5F, 0, 1, {{{340, 1010}, {340, 1010}, {340, 910}, {340, 910}}}},
        {"Vertical", 0.5F, 1, 0.5F, {{{340, 1010}, {740, 1010}, {740, 960}, {340, 960}}}},
    };
    engine::Image& bar = testsupport::Get<engine::Image>(*engine_, "UI/Bar");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.amount));
        // The cases share one bar, so method and amount are both set each time; otherwise a case
        // would inherit what the one before it left behind.
        testsupport::SetField(*engine_, bar, "fillMethod", c.method);
        bar.SetFillAmount(c.amount);
        const engine::DrawQuad quad = OnlyQuad();
        EXPECT_FLOAT_EQ(quad.u0, 0);
        EXPECT_FLOAT_EQ(quad.v0, 0);
        EXPECT_FLOAT_EQ(quad.u1, c.u1);
        EXPECT_FLOAT_EQ(quad.v1, c.v1);
        ExpectCorners(quad, c.corners);
        // Drawing clamps; the component keeps what it was given.
        EXPECT_FLOAT_EQ(testsupport::Field(*engine_, bar, "fillAmount").get<float>(), c.amount);
    }
}

// The tint works as a factor, with 255 standing for 1. White leaves the colour alone, so red stays
// 200 and blue 50, while alpha becomes 255 * 51 / 255 = 51. No engine step runs in between, so the
// disabled tint must already show in the next list that is built.
TEST_F(ImageFill, ButtonTintMultipliesTheImageColour) {
    engine::GameObject& bar = testsupport::Find(*engine_, "UI/Bar");
    bar.GetComponent<engine::Image>()->SetColour(Color::FromBytes(200, 100, 50));
    auto& button = bar.AddComponent<engine::Button>();
    button.disabledColour = Color::FromBytes(255, 255, 255, 51);
    button.SetInteractable(false);
    const Color colour = OnlyQuad().colour;
    EXPECT_EQ(colour.RedByte(), 200);
    EXPECT_EQ(colour.BlueByte(), 50);
    EXPECT_EQ(colour.AlphaByte(), 51);
}

// Take the bottom left corner: (-1, -0.5) from the centre, turned a quarter to the left, becomes
// (0.5, -1); adding the position (1, 0) gives (1.5, -1). On the screen that is 540 + 1.5 * 192 =
// 828 and 960 + 192 = 1152, the first corner expected.
TEST(WorldDrawables, SpriteQuadIsScaledTurnedAndFlipped) {
    auto engine = testsupport::MakeEngine();
    json sprite = Sprite("Ship", 0, 1, {{"position", {1, 0, 0}}, {"rotation", 90}, {"scale", {1, 0.5}}});
    // These fields belong to the renderer, so they are written into the component that Sprite has
    // already made, not passed as extras.
    sprite["components"][0]["size"] = {2, 2};
    sprite["components"][0]["flipX"] = true;
    testsupport::LoadScene(*engine, {{"objects", json::array({CameraObject(), sprite})}});

    const engine::RenderList list = Build(*engine);
    ASSERT_EQ(list.Items().size(), 1U);
    const engine::DrawQuad& quad = list.Items().front().quad;
    // Half extents (1, 0.5) turned a quarter to the left around the centre (732, 960).
    ExpectCorners(quad, {{{828, 1152}, {828, 768}, {636, 768}, {636, 1152}}});
    // Flipping swaps the two horizontal texture coordinates and leaves the corners where an
    // unflipped sprite has them. The vertical pair is unchanged.
    EXPECT_FLOAT_EQ(quad.u0, 1);
    EXPECT_FLOAT_EQ(quad.u1, 0);
    EXPECT_FLOAT_EQ(quad.v0, 0);
    EXPECT_FLOAT_EQ(quad.v1, 1);
    EXPECT_TRUE(quad.picture.Empty());
}

// The camera shows x from -2.8125 to 2.8125 and y from -5 to 5. A unit square sprite centred at a point,
// and a thin line along its diagonal, are submitted when any part of them is on the screen.
struct CullCase {
    // Also used as the suffix of the generated test's name, so it must be unique within the suite
    // and hold only letters, digits and underscores.
    const char* name;
    Vec2 at;
    // Applies to the sprite and the line alike: either both are in the list or neither is.
    bool submitted;
};

class Culling : public testing::TestWithParam<CullCase> {};

// The line runs corner to corner through the sprite's square, so both reach equally far from the
// centre except for half the line's width, 0.025 units. The cases keep clear of the edge by more
// than that, so one flag can serve for both.
TEST_P(Culling, OnlyWhatReachesTheScreenIsSubmitted) {
    const CullCase& test = GetParam();
    auto engine = testsupport::MakeEngine();
    json sprite = Sprite("Tile", 0, 1, {{"position", {test.at.x, test.at.y, 0}}});
    json line = {{"name", "Beam"},
                 {"components",
                  json::array({{{"type", "LineRenderer"},
                                {"width", 0.05},
                                {"positions", json::array({{test.at.x - 0.5F, test.at.y - 0.5F, 0},
                                                           {test.at.x + 0.5F, test.at.y + 0.5F, 0}})}}})}};
    testsupport::LoadScene(*engine, {{"objects", json::array({CameraObject(), sprite, line})}});
    const engine::RenderList list = Build(*engine);
    EXPECT_EQ(list.Items().size(), test.submitted ? 2U : 0U);
}

// The pairs sit close on either side of an edge. At x = -3.2 the tile's right side is at -2.7,
// inside the edge at -2.8125; at -3.4 it is at -2.9, outside. At y = 5.4 the bottom is at 4.9,
// still below the edge at 5; at 5.6 it is at 5.1, above it. The centre lies off the screen in both
// straddling cases, so testing centres alone would fail.
INSTANTIATE_TEST_SUITE_P(WorldDrawables, Culling,
                         testing::Values(CullCase{"Centre", {0, 0}, true},
                                         CullCase{"StraddlingTheLeftEdge", {-3.2F, 0}, true},
                                         CullCase{"StraddlingTheTopEdge", {0, 5.4F}, true},
                                         CullCase{"LeftOfTheScreen", {-3.4F, 0}, false},
                                         CullCase{"RightOfTheScreen", {3.4F, 0}, false},
                                         CullCase{"AboveTheScreen", {0, 5.6F}, false},
                                         CullCase{"BelowTheScreen", {0, -5.6F}, false},
                                         CullCase{"FarAway", {0, 500}, false}),
                         [](const testing::TestParamInfo<CullCase>& info) { return info.param.name; });

// Three points make two segments, each an item of its own. World y points up and screen y down, so
// (1, 1) lands at 540 + 192 = 732 and 960 - 192 = 768, and the last point, (1, -1), at y 1152. The
// width is scaled as well: 0.5 * 192 = 96 pixels.
TEST(WorldDrawables, LineSegmentsAreProjectedAndDrawnWhileEnabled) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(
        *engine,
        {{"objects",
          json::array({CameraObject(),
                       {{"name", "Beam"},
                        {"components", json::array({{{"type", "LineRenderer"},
                                                     {"positions", {{0, 0, 0}, {1, 1, 0}, {1, -1, 0}}},
                                                     {"width", 0.5}}})}}})}});
    const engine::RenderList list = Build(*engine);
    // The items are read by index below, so a wrong count has to end the test here.
    ASSERT_EQ(list.Items().size(), 2U);
    const engine::DrawLine& first = list.Items()[0].line;
    EXPECT_EQ(list.Items()[0].kind, DrawItem::Kind::Line);
    EXPECT_NEAR(first.from.x, 540, 1e-3);
    EXPECT_NEAR(first.from.y, 960, 1e-3);
    EXPECT_NEAR(first.to.x, 732, 1e-3);
    EXPECT_NEAR(first.to.y, 768, 1e-3);
    EXPECT_NEAR(first.width, 96, 1e-3);
    EXPECT_NEAR(list.Items()[1].line.to.y, 1152, 1e-3);

    testsupport::Get<engine::LineRenderer>(*engine, "Beam").SetEnabled(false);
    EXPECT_TRUE(Build(*engine).Items().empty());
}

// With no speed, no shape radius and no further emission, exactly the two burst particles exist
// and both stay at the origin, which makes their corners predictable. Their order of 5 puts both
// between the sprites at 4 and 6, hence 7, 255, 255, 9.
TEST(WorldDrawables, ParticlesAreDotsSortedWithTheSpritesAndFadeOverTheirLife) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(
        *engine, {{"objects", json::array({CameraObject(),
                                           Sprite("Below", 4, 7),
                                           Sprite("Above", 6, 9),
                                           {{"name", "Sparks"},
                                            {"components", json::array({{{"type", "ParticleSystem"},
                                                                         {"burst", 2},
                                                                         {"emissionRate", 0},
                                                                         {"speed", 0},
                                                                         {"shapeRadius", 0},
                                                                         {"lifetime", 2},
                                                                         {"startSize", 0.5},
                                                                         {"endSize", 0.1},
                                                                         {"startColour", {255, 0, 0, 255}},
                                                                         {"endColour", {0, 0, 255, 0}},
                                                                         {"sortingOrder", 5}}})}}})}});
    auto& sparks = testsupport::Get<engine::ParticleSystem>(*engine, "Sparks");
    // No step runs before the list is built, so the burst must be there as soon as Play returns,
    // at age zero: full start size, 0.5 * 192 = 96 pixels, or 48 to each side of the centre, and
    // pure red.
    sparks.Play();

    engine::RenderList list = Build(*engine);
    EXPECT_EQ(QuadReds(list), (std::vector<int>{7, 255, 255, 9}));
    const engine::DrawQuad& fresh = list.Items()[1].quad;
    EXPECT_TRUE(fresh.ellipse);
    ExpectCorners(fresh, {{{492, 1008}, {588, 1008}, {588, 912}, {492, 912}}});  // 0.5 units wide

    testsupport::Step(*engine, 2, 0.5F);  // halfway through their life
    // Replacing the list ends the life of the items that "fresh" refers to, so that reference must
    // not be read from here on.
    list = Build(*engine);
    const engine::DrawQuad& aged = list.Items()[1].quad;
    // Two steps of 0.5 seconds are half of the lifetime of 2, so the size is halfway from 0.5 to
    // 0.1, which is 0.3 units.
    EXPECT_NEAR(aged.corners[1].x - aged.corners[0].x, 0.3F * 192, 1e-2);
    EXPECT_EQ(aged.colour, Color::Lerp(Color::FromBytes(255, 0, 0), Color::FromBytes(0, 0, 255, 0), 0.5F));
}

// A drawable keeps the picture its name was last set to, however the running game sets it: the lists
// built afterwards draw the new picture, and the field still reads back as the name.
class PictureChanges : public testing::Test {
protected:
    void SetUp() override {
        content_ = testsupport::TempDir("picture-changes");
        std::filesystem::create_directories(content_ / "art");
        // The files hold plain text, not image data: these tests need names that exist under the
        // art folder, and the lists are compared by name. Each stream is a temporary that closes
        // at the end of its statement, so both files are complete before the engine is made.
        for (const char* picture : {"first.png", "second.png"}) {
            std::ofstream(content_ / "art" / picture) << "picture";
        }
        engine_ = testsupport::MakeEngine(content_);
    }
    void TearDown() override {
        // The engine goes first, so that nothing in it still uses the content folder when the
        // folder is deleted. The removal takes an error code instead of throwing, so a failed
        // clean-up does not fail the test.
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(content_, ignored);
    }

    // The names of the pictures of every quad in the next list.
    std::vector<std::string> DrawnPictures() {
        // Names are collected in drawing order from a list built on this call, so the result
        // reflects changes made since the last one. A quad without a picture adds an empty name.
        std::vector<std::string> names;
        const engine::RenderList list = Build(*engine_);
        for (const DrawItem& item : list.Items()) {
            if (item.kind == DrawItem::Kind::Quad) {
                names.push_back(item.quad.picture.Name());
            }
        }
        return names;
    }

    // The drawable of the object "Thing", at the top or on the canvas "Hud".
    template <class T, bool onCanvas = false>
    static engine::Component& Get(engine::Engine& engine) {
        // Returning the base class gives each instance the same signature, whatever the drawable's
        // type, so its address fits the function pointer in the case table. The canvas flag is a
        // template argument for the same reason: as a normal parameter it would change that
        // signature.
        return testsupport::Get<T>(engine, onCanvas ? "Hud/Thing" : "Thing");
    }

    std::filesystem::path content_;
    std::unique_ptr<engine::Engine> engine_;
};

// Each case goes through one sequence in which every stage starts from the last: the first picture
// is drawn, the second replaces it, a missing name is refused while the second stays, and null
// clears it. Moving a stage changes what the following checks should expect.
TEST_F(PictureChanges, APictureFieldSetByNameIsDrawnFromTheNextList) {
    struct Case {
        const char* drawable;
        json object;                                       // draws quads of the picture "first.png"
        engine::Component& (*component)(engine::Engine&);  // the one with the picture
        // How many quads the drawable gives while it has a picture. It does not apply after
        // clearing, when each case is expected to give one.
        std::size_t quads;
    };
    // A burst of one and no emission leave a single particle, and no step runs during the case, so
    // it is still there, at age zero, for each list built.
    const json particles = {
        {"type", "ParticleSystem"}, {"sprite", "first.png"}, {"burst", 1}, {"emissionRate", 0}, {"speed", 0},
        {"shapeRadius", 0},         {"lifetime", 100}};
    // The tiled sprite covers x from -1 to 1 and y from 0 to 1, two whole cells of a grid of 1.
    // Centred at y = 0 it would straddle a grid line and be cut into four quads instead of two.
    const Case cases[] = {
        {"sprite",
         {{"name", "Thing"},
          {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", "first.png"}}})}},
         Get<engine::SpriteRenderer>,
         1},
        {"tiled sprite",
         {{"name", "Thing"},
          {"position", {0, 0.5, 0}},  // one row of two tiles on the world grid
          {"components", json::array({{{"type", "SpriteRenderer"},
                                       {"sprite", "first.png"},
                                       {"size", {2, 1}},
                                       {"tileSize", {1, 1}}}})}},
         Get<engine::SpriteRenderer>,
         2},
        {"user-interface image",
         CanvasObject(
             "Hud", "Screen", 0,
             json::array({{{"name", "Thing"},
                           {"position", {540, 960, 0}},
                           {"components", json::array({{{"type", "RectTransform"}, {"size", {100, 100}}},
                                                       {{"type", "Image"}, {"sprite", "first.png"}}})}}})),
         Get<engine::Image, true>, 1},
        {"particles",
         {{"name", "Thing"}, {"components", json::array({particles})}},
         Get<engine::ParticleSystem>,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawable);
        // A new engine for each case, so that the object found by the name "Thing" cannot be one
        // left from the case before. References to components are valid only within their own turn
        // of the loop.
        engine_ = testsupport::MakeEngine(content_);
        testsupport::LoadScene(*engine_, {{"objects", json::array({CameraObject(), c.object})}});
        engine::Component& component = c.component(*engine_);
        // Particles draw nothing until the system is started; for the other drawables the cast
        // gives null and there is nothing to start.
        if (auto* system = dynamic_cast<engine::ParticleSystem*>(&component)) {
            system->Play();
        }
        EXPECT_EQ(DrawnPictures(), std::vector<std::string>(c.quads, "first.png"));

        testsupport::SetField(*engine_, component, "sprite", "second.png");
        EXPECT_EQ(DrawnPictures(), std::vector<std::string>(c.quads, "second.png"));
        // The drawn picture and the field are checked apart, because a drawable could show the new
        // picture and still report the old name, or the reverse.
        EXPECT_EQ(testsupport::Field(*engine_, component, "sprite"), "second.png");

        // A name that is no picture is refused and leaves the picture as it was.
        EXPECT_THROW(testsupport::SetField(*engine_, component, "sprite", "missing.png"), std::runtime_error);
        EXPECT_EQ(DrawnPictures(), std::vector<std::string>(c.quads, "second.png"));

        testsupport::SetField(*engine_, component, "sprite", nullptr);
        EXPECT_EQ(testsupport::Field(*engine_, component, "sprite"), nullptr);
        // Still drawn, as one plain quad (a tiled sprite has nothing to repeat); the list's labels and lines
        // carry no picture to look at.
        const engine::RenderList cleared = Build(*engine_);
        // Counting by hand checks both halves of the claim: exactly one quad is left, even for the
        // tiled sprite that had two, and it carries no picture.
        std::size_t quads = 0;
        for (const DrawItem& item : cleared.Items()) {
            if (item.kind == DrawItem::Kind::Quad) {
                ++quads;
                EXPECT_TRUE(item.quad.picture.Empty());
            }
        }
        EXPECT_EQ(quads, 1U);
    }
}

// The track has keys at 0 and 0.25 in a state 0.5 long, and each frame advances 0.125. The times
// after the frames are 0.125, 0.25, 0.375 and 0.5: the second picture starts exactly on its key,
// and at 0.5 the state begins again with the first.
TEST_F(PictureChanges, AnAnimationsSpriteTrackSwapsThePictureDrawn) {
    testsupport::LoadScene(
        *engine_,
        {{"objects",
          json::array(
              {CameraObject(),
               {{"name", "Drone"},
                {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", "first.png"}},
                                            {{"type", "Animator"},
                                             {"states",
                                              {{{"name", "Fly"},
                                                {"length", 0.5},
                                                {"tracks",
                                                 {{{"property", "sprite"},
                                                   {"keys", {{{"time", 0}}, {{"time", 0.25}}}},
                                                   {"frames", {"first.png", "second.png"}}}}}}}}}})}}})}});
    const std::vector<std::string> afterFrame = {"first.png", "second.png", "second.png", "first.png"};
    for (std::size_t frame = 0; frame < afterFrame.size(); ++frame) {
        // 0.125 is exact in binary floating point, as are its sums, so the second frame lands on
        // the key at 0.25 and not just before it. A step such as 0.1 would make the result depend
        // on rounding.
        testsupport::Step(*engine_, 1, 0.125F);
        EXPECT_EQ(DrawnPictures(), std::vector<std::string>{afterFrame[frame]})
            << "after frame " << frame + 1;
    }
}

// A screen label is scaled by its canvas's scale factor, while a world label goes through the
// camera. The scene has one of each, so a mix-up of the two rules shows in the heights.
TEST(LabelDrawing, GlyphHeightFollowsTheCanvasKind) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(*engine, json::parse(R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5}]},
        {"name": "Hud", "components": [{"type": "Canvas", "scaleFactor": 3}],
         "children": [{"name": "Coins", "position": [100, 600, 0], "components": [
             {"type": "RectTransform", "size": [120, 40]},
             {"type": "RichText", "text": "<b>25</b>", "fontSize": 20, "alignment": "UpperLeft",
              "colour": [255, 200, 0, 255]}]}]},
        {"name": "Menu", "components": [{"type": "Canvas", "renderMode": "World"}],
         "children": [{"name": "Price", "position": [1, 0, 0], "components": [
             {"type": "RectTransform", "size": [2, 1]}, {"type": "Text", "text": "10", "fontSize": 50}]}]}
    ]})"));

    const engine::RenderList list = Build(*engine);
    ASSERT_EQ(list.Items().size(), 2U);
    const engine::DrawText& price = list.Items()[0].text;  // the world canvas draws first
    EXPECT_EQ(price.text, "10");
    // In the world a font size counts hundredths of a unit: 50 is 0.5 units, times 192 pixels is
    // 96. The box is 2 units wide, so 384 pixels, and its centre at x = 1 lands at 540 + 192 =
    // 732.
    EXPECT_NEAR(price.pixelSize, 96, 1e-3);  // half a world unit
    EXPECT_NEAR(price.centre.x, 732, 1e-3);
    EXPECT_NEAR(price.size.x, 384, 1e-3);
    EXPECT_FALSE(price.rich);

    // Everything is multiplied by the scale factor of 3: font 20 becomes 60, the 120 x 40 box
    // becomes 360 x 120, and x = 100 becomes 300. Canvas y runs up from the bottom, so 600 gives
    // 1920 - 1800 = 120. The markup stays in the text, and the rich flag tells the drawing side to
    // interpret it.
    const engine::DrawText& coins = list.Items()[1].text;
    EXPECT_EQ(coins.text, "<b>25</b>");
    EXPECT_NEAR(coins.pixelSize, 60, 1e-3);
    EXPECT_NEAR(coins.centre.x, 300, 1e-3);
    EXPECT_NEAR(coins.centre.y, 120, 1e-3);
    EXPECT_NEAR(coins.size.x, 360, 1e-3);
    EXPECT_NEAR(coins.size.y, 120, 1e-3);
    EXPECT_EQ(coins.alignment, engine::TextAlignment::UpperLeft);
    EXPECT_TRUE(coins.rich);
    EXPECT_EQ(coins.colour, Color::FromBytes(255, 200, 0));
}

TEST(RenderListRect, CornersRunFromTheBottomLeftAntiClockwise) {
    engine::RenderList list;
    // The rectangle is given as left, top, width and height, so its right side is 10 + 30 = 40 and
    // its bottom 20 + 40 = 60. The first corner, bottom left, is therefore (10, 60). No engine is
    // needed, as the rectangle is already in screen pixels.
    list.AddRect({10, 20, 30, 40}, Color::White(), engine::Picture::Named("panel.png"));
    ASSERT_EQ(list.Items().size(), 1U);
    const engine::DrawQuad& quad = list.Items().front().quad;
    ExpectCorners(quad, {{{10, 60}, {40, 60}, {40, 20}, {10, 20}}});
    EXPECT_EQ(quad.picture.Name(), "panel.png");
}

}  // namespace

namespace {

// The grid belongs to the world, not to the sprite: its cells run from -2 to 0, 0 to 2 and 2 to 4
// wherever the sprite stands. Tiling from the sprite's own left edge would start with a whole
// tile, and the first u0 would be 0.
TEST(RenderListTilingTest, TiledSpritesSitOnAWorldGridAndCropTheirEdges) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(*engine, {{"objects",
                                      {CameraObject(),
                                       {{"name", "Ground"},
                                        {"position", {1, 1, 0}},
                                        {"components", json::array({{{"type", "SpriteRenderer"},
                                                                     {"sprite", "tile.png"},
                                                                     {"size", {3, 2}},
                                                                     {"tileSize", {2, 2}}}})}}}}});
    const engine::RenderList list = Build(*engine);
    // One pair of horizontal texture coordinates per tile, in the order drawn, which the checks
    // below expect to run from left to right.
    std::vector<std::pair<float, float>> columns;
    for (const DrawItem& item : list.Items()) {
        if (item.kind == DrawItem::Kind::Quad && item.quad.picture.Name() == "tile.png") {
            columns.emplace_back(item.quad.u0, item.quad.u1);
            // In height the sprite covers 0 to 2, exactly one cell, so there is a single row and
            // no tile is cropped vertically.
            EXPECT_FLOAT_EQ(item.quad.v0, 0);
            EXPECT_FLOAT_EQ(item.quad.v1, 1);
        }
    }
    // x from -0.5 to 2.5 on a grid of 2: a quarter of one tile, a whole one, a quarter of the next.
    ASSERT_EQ(columns.size(), 3U);
    // The sprite starts at -0.5, which is 1.5 into the cell that begins at -2: 1.5 / 2 = 0.75. It
    // ends at 2.5, which is 0.5 into the cell that begins at 2: 0.5 / 2 = 0.25, the last value
    // below.
    EXPECT_FLOAT_EQ(columns[0].first, 0.75F);
    EXPECT_FLOAT_EQ(columns[0].second, 1.0F);
    EXPECT_FLOAT_EQ(columns[1].first, 0.0F);
    EXPECT_FLOAT_EQ(columns[1].second, 1.0F);
    EXPECT_FLOAT_EQ(columns[2].first, 0.0F);
    EXPECT_FLOAT_EQ(columns[2].second, 0.25F);
}

}  // namespace

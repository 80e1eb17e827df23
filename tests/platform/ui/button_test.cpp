// A button acts on the release of a touch that began on it, only while it is shown, interactable and
// not covered by another element that takes touches.
#include "platform/ui/Button.h"

#include "support/TestSupport.h"

#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::TouchPhase;
using engine::Vec2;
using nlohmann::json;

// Records which button called it.
class ClickProbe : public engine::Component {
public:
    // Registering the method under "Hit" is what lets a button's binding in the scene data name it
    // as "ClickProbe.Hit".
    static void Reflect(engine::TypeBuilder<ClickProbe>& type) { type.Op("Hit", &ClickProbe::Hit); }
    void Hit(int which) { hits.push_back(which); }
    // Kept in call order with repeats, so a test can check both how often and in which order the
    // bindings ran.
    std::vector<int> hits;
};

// Screen centres of the two buttons (a 1:1 canvas, so canvas units are pixels).
constexpr Vec2 kOnA{200, 920};
// Touch points count y down from the top while canvas positions count it up from the bottom, so
// the buttons at canvas y 1000 are touched at 1920 - 1000 = 920.
constexpr Vec2 kOnB{600, 920};
// Outside both buttons: A covers x 100 to 300 and B covers x 500 to 700, each with y from 870 to
// 970.
constexpr Vec2 kNowhere{900, 200};

// The value of which travels as the binding's arg into ClickProbe::Hit, so it identifies the
// button in the list of hits. The order of the components matters too:
// ChildLabelOfAButtonPressesIt changes the Image by its index 1.
json ButtonObject(const std::string& name, float x, int which) {
    return {{"name", name},
            {"position", {x, 1000, 0}},
            {"components",
             json::array(
                 {{{"type", "RectTransform"}, {"size", {200, 100}}},
                  {{"type", "Image"}},
                  {{"type", "Button"},
                   {"onClick",
                    json::array({{{"target", "Probe"}, {"call", "ClickProbe.Hit"}, {"arg", which}}})}}})}};
}

class ButtonPress : public ::testing::Test {
protected:
    // The type is registered before the first Load because the scene data refers to "ClickProbe"
    // by name.
    void SetUp() override {
        engine_->Types().Register<ClickProbe>("ClickProbe");
        Load(json::array());
    }

    // Builds the scene afresh, so the hits start empty and any reference taken from the earlier
    // scene must not be used again. Extra elements follow A and B among the canvas's children,
    // which draws them on top.
    void Load(const json& extraElements) {
        engine_->GetScene().ClearForLoad();
        json elements = json::array({ButtonObject("A", 200, 1), ButtonObject("B", 600, 2)});
        for (const json& element : extraElements) {
            elements.push_back(element);
        }
        testsupport::LoadScene(
            *engine_,
            {{"objects",
              json::array({{{"name", "Probe"}, {"components", json::array({{{"type", "ClickProbe"}}})}},
                           {{"name", "UI"},
                            {"components", json::array({{{"type", "Canvas"}}})},
                            {"children", elements}}})}});
        testsupport::Step(*engine_);
    }

    // Sets one phase and runs the frame that handles it, so a press and its release need two
    // calls.
    void Touch(TouchPhase phase, Vec2 point) {
        engine_->GetInput().SetTouch(phase, point);
        testsupport::Step(*engine_);
    }

    // Looked up on every call, since Load replaces the probe with a new one.
    const std::vector<int>& Hits() { return testsupport::Get<ClickProbe>(*engine_, "Probe").hits; }
    engine::Button& ButtonOf(const std::string& name) {
        return testsupport::Get<engine::Button>(*engine_, "UI/" + name);
    }

    std::unique_ptr<engine::Engine> engine_ = testsupport::MakeEngine();
};

TEST_F(ButtonPress, PressAndReleaseOnTheButtonCallsItsBindingOnce) {
    testsupport::Tap(*engine_, kOnA);
    EXPECT_EQ(Hits(), std::vector<int>{1});
    // More frames without a new touch show that the click is not repeated.
    testsupport::Step(*engine_, 3);
    EXPECT_EQ(Hits(), std::vector<int>{1});
}

TEST_F(ButtonPress, NothingHappensUntilTheRelease) {
    Touch(TouchPhase::Began, kOnA);
    Touch(TouchPhase::Stationary, kOnA);
    EXPECT_TRUE(Hits().empty());
    Touch(TouchPhase::Ended, kOnA);
    EXPECT_EQ(Hits(), std::vector<int>{1});
}

TEST_F(ButtonPress, ReleaseOnAnotherButtonCallsNeither) {
    Touch(TouchPhase::Began, kOnA);
    Touch(TouchPhase::Moved, kOnB);
    Touch(TouchPhase::Ended, kOnB);
    EXPECT_TRUE(Hits().empty());
}

// The mirror of the case above: here the release is on A, but the press was on empty ground, so A
// was never the pressed button.
TEST_F(ButtonPress, ReleaseOnAButtonTheTouchDidNotBeginOnDoesNothing) {
    Touch(TouchPhase::Began, kNowhere);
    Touch(TouchPhase::Moved, kOnA);
    Touch(TouchPhase::Ended, kOnA);
    EXPECT_TRUE(Hits().empty());
}

TEST_F(ButtonPress, SlidingOffAndBackBeforeTheReleaseStillClicks) {
    Touch(TouchPhase::Began, kOnA);
    Touch(TouchPhase::Moved, kNowhere);
    Touch(TouchPhase::Moved, kOnA);
    Touch(TouchPhase::Ended, kOnA);
    EXPECT_EQ(Hits(), std::vector<int>{1});
}

// The cancel ends the press for good. An Ended at the same point afterwards finds no button
// waiting for a release.
TEST_F(ButtonPress, CanceledTouchCallsNothing) {
    Touch(TouchPhase::Began, kOnA);
    Touch(TouchPhase::Canceled, kOnA);
    Touch(TouchPhase::Ended, kOnA);
    EXPECT_TRUE(Hits().empty());
}

// Being pressed depends on where the finger is now as well as where it began: sliding off clears
// it, sliding back sets it again, and the release ends it.
TEST_F(ButtonPress, IsPressedOnlyWhileTheFingerIsDownOnIt) {
    Touch(TouchPhase::Began, kOnA);
    EXPECT_TRUE(ButtonOf("A").IsPressed());
    EXPECT_FALSE(ButtonOf("B").IsPressed());
    Touch(TouchPhase::Moved, kNowhere);
    EXPECT_FALSE(ButtonOf("A").IsPressed());
    Touch(TouchPhase::Moved, kOnA);
    EXPECT_TRUE(ButtonOf("A").IsPressed());
    Touch(TouchPhase::Ended, kOnA);
    EXPECT_FALSE(ButtonOf("A").IsPressed());
}

// Each change is in place before the touch begins. The last one shows that a button is reached
// through its graphic: with the Image's raycastTarget off, the touch does not find the button at
// all.
TEST_F(ButtonPress, ButtonThatCannotActNeverActs) {
    struct Case {
        const char* what;
        std::function<void(engine::Engine&)> change;
    };
    const Case cases[] = {
        {"not interactable",
         [](engine::Engine& e) { testsupport::Get<engine::Button>(e, "UI/A").SetInteractable(false); }},
        {"hidden", [](engine::Engine& e) { testsupport::Find(e, "UI/A").SetActive(false); }},
        {"canvas hidden", [](engine::Engine& e) { testsupport::Find(e, "UI").SetActive(false); }},
        {"button disabled",
         [](engine::Engine& e) { testsupport::Get<engine::Button>(e, "UI/A").SetEnabled(false); }},
        {"image takes no touches",
         [](engine::Engine& e) { testsupport::Get<engine::Image>(e, "UI/A").raycastTarget = false; }},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case undoes the previous change; otherwise a later case could
        // pass because of an earlier one.
        Load(json::array());
        c.change(*engine_);
        testsupport::Tap(*engine_, kOnA);
        EXPECT_TRUE(Hits().empty()) << c.what;
        EXPECT_FALSE(ButtonOf("A").IsPressed()) << c.what;
    }
}

// The press has already been accepted when the change is made, so these cases need the button's
// state to be looked at again on release and not only when the touch begins.
TEST_F(ButtonPress, ChangesBetweenPressAndReleaseCancelTheClick) {
    const std::function<void(engine::Engine&)> changes[] = {
        [](engine::Engine& e) { testsupport::Get<engine::Button>(e, "UI/A").SetInteractable(false); },
        [](engine::Engine& e) { testsupport::Find(e, "UI/A").SetActive(false); },
    };
    for (const auto& change : changes) {
        Load(json::array());
        Touch(TouchPhase::Began, kOnA);
        change(*engine_);
        Touch(TouchPhase::Ended, kOnA);
        EXPECT_TRUE(Hits().empty());
    }
}

// The panel is centred on x 300 and is 600 wide, so it covers x 0 to 600 and with it the point
// kOnA at 200. It is loaded after the buttons and therefore lies above them.
TEST_F(ButtonPress, PanelDrawnOverTheButtonBlocksIt) {
    const json panel = {{"name", "Panel"},
                        {"position", {300, 1000, 0}},
                        {"components", json::array({{{"type", "RectTransform"}, {"size", {600, 400}}},
                                                    {{"type", "Image"}}})}};
    Load(json::array({panel}));
    testsupport::Tap(*engine_, kOnA);
    EXPECT_TRUE(Hits().empty());

    // The same panel that lets touches through does not.
    testsupport::Get<engine::Image>(*engine_, "UI/Panel").raycastTarget = false;
    // The scene is not reloaded, so a single hit here also confirms that the blocked tap left
    // nothing behind.
    testsupport::Tap(*engine_, kOnA);
    EXPECT_EQ(Hits(), std::vector<int>{1});
}

// The caption has no Button of its own. A touch that hits it has to be passed up to the parent,
// whose own Image is switched off for touches so that it cannot be what was hit.
TEST_F(ButtonPress, ChildLabelOfAButtonPressesIt) {
    const json withLabel = [] {
        json button = ButtonObject("C", 200, 3);
        button["position"] = {200, 400, 0};
        button["components"][1]["raycastTarget"] = false;  // only the caption takes the touch
        button["children"] = json::array(
            {{{"name", "Caption"},
              {"components", json::array({{{"type", "RectTransform"}, {"size", {150, 50}}},
                                          {{"type", "Text"}, {"text", "GO"}, {"raycastTarget", true}}})}}});
        return button;
    }();
    Load(json::array({withLabel}));
    // Button C sits at canvas y 400, which is 1920 - 400 = 1520 on the screen.
    testsupport::Tap(*engine_, {200, 1520});
    EXPECT_EQ(Hits(), std::vector<int>{3});
}

// Adds B's binding behind A's own, so one tap on A must call Hit with 1 and then with 2, though B
// itself is not touched.
TEST_F(ButtonPress, ClickOperationCallsEveryBindingInOrder) {
    auto& button = ButtonOf("A");
    button.onClick.push_back(ButtonOf("B").onClick.front());
    testsupport::Tap(*engine_, kOnA);
    EXPECT_EQ(Hits(), (std::vector<int>{1, 2}));
}

TEST_F(ButtonPress, TintFollowsTheButtonsState) {
    engine::Button& button = ButtonOf("A");
    button.normalColour = engine::Color::FromBytes(10, 20, 30);
    EXPECT_EQ(button.Tint(), button.normalColour);
    Touch(TouchPhase::Began, kOnA);
    EXPECT_EQ(button.Tint(), button.pressedColour);
    // The finger is still down on the button here, so this shows the disabled colour taking
    // precedence over the pressed one.
    button.SetInteractable(false);
    EXPECT_EQ(button.Tint(), button.disabledColour);
}

}  // namespace

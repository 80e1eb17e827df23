// The main menu: its buttons lead where they say, the exit question darkens everything behind it and
// undoes that with pure white, the language cannot change under the question, and yes quits.
#include "support/TestSupport.h"

#include "menus/MainMenuSc.h"
#include "menus/MenusTestSupport.h"
#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Color;
using game::MainMenuSc;

// The question sets this colour outright instead of multiplying it in: a picture authored as (10,
// 200, 30) is expected to become exactly (170, 170, 170).
constexpr Color kGrey = Color::FromBytes(170, 170, 170, 255);
constexpr Color kWhite = Color::FromBytes(255, 255, 255, 255);
// This and the sprite colour below repeat the values authored for the panel in kTintedMenu, so the
// two places must change together. They differ from each other and from grey and white, which
// shows which of the panel's pictures was touched.
constexpr Color kPanelColour = Color::FromBytes(200, 180, 160, 255);
constexpr Color kPanelSpriteColour = Color::FromBytes(90, 90, 200, 255);

// A menu whose pictures start in colours of their own; the question panel carries a sprite as well as
// its image, and a button of its own.
const nlohmann::json kTintedMenu = nlohmann::json::parse(R"({
  "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "scaleFactor": 3}], "children": [
      {"name": "Other", "position": [180, 500], "components": [
        {"type": "RectTransform", "size": [100, 40]}, {"type": "Image", "colour": [10, 200, 30, 255]}]},
      {"name": "LanguageButton", "position": [180, 100], "components": [
        {"type": "RectTransform", "size": [100, 40]}, {"type": "Image", "colour": [40, 40, 240, 255]},
        {"type": "Button"}]},
      {"name": "Panel", "active": false, "position": [180, 320], "components": [
        {"type": "RectTransform", "size": [300, 300]}, {"type": "Image", "colour": [200, 180, 160, 255]},
        {"type": "SpriteRenderer", "colour": [90, 90, 200, 255]}],
       "children": [
        {"name": "PanelButton", "components": [
          {"type": "RectTransform", "size": [100, 40]}, {"type": "Image", "colour": [250, 10, 10, 255]},
          {"type": "Button"}]}]}
    ]},
    {"name": "Tree", "components": [{"type": "SpriteRenderer", "colour": [50, 60, 70, 255]}]},
    {"name": "Menu", "components": [
      {"type": "MainMenuSc", "languageButton": "Canvas/LanguageButton", "yesNoBackGround": "Canvas/Panel"}]}
  ]
})");

// Gives the image's present colour, so the tests call it again after each button instead of
// keeping an earlier result.
Color ImageColour(engine::Engine& engine, const std::string& path) {
    return testsupport::Get<engine::Image>(engine, path).GetColour();
}

Color SpriteColour(engine::Engine& engine, const std::string& path) {
    return testsupport::Get<engine::SpriteRenderer>(engine, path).colour;
}

TEST(MainMenuScExitQuestion, DarkensEveryPictureButThePanelsOwnAndHidesTheLanguageButton) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(*engine, kTintedMenu);
    testsupport::Step(*engine);

    // The handler is called directly on the component, so this test does not depend on an exit
    // button in the scene or on where a tap lands.
    testsupport::Get<MainMenuSc>(*engine, "Menu").ExitButton();

    EXPECT_TRUE(testsupport::Find(*engine, "Canvas/Panel").ActiveSelf());
    EXPECT_FALSE(testsupport::Find(*engine, "Canvas/LanguageButton").ActiveSelf());
    EXPECT_EQ(ImageColour(*engine, "Canvas/Other"), kGrey);
    // Sparing the panel covers only the components on the panel object itself. Its child is
    // darkened like the rest of the scene, although it belongs to the question.
    EXPECT_EQ(ImageColour(*engine, "Canvas/Panel/PanelButton"), kGrey)
        << "the panel's buttons are not spared";
    EXPECT_EQ(SpriteColour(*engine, "Tree"), kGrey);
    EXPECT_EQ(ImageColour(*engine, "Canvas/Panel"), kPanelColour);
    // While darkening, both of the panel's pictures are spared, its sprite as well as its image.
    // The undo treats the two differently.
    EXPECT_EQ(SpriteColour(*engine, "Canvas/Panel"), kPanelSpriteColour);
}

// Runs the question once from opening to refusal and checks that the undo is not a restore:
// nothing remembers the authored colours, so Other goes from (10, 200, 30) through grey to white.
TEST(MainMenuScExitQuestion, NoWhitensEverythingButTheQuestionPanelsImage) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(*engine, kTintedMenu);
    testsupport::Step(*engine);
    auto& menu = testsupport::Get<MainMenuSc>(*engine, "Menu");

    menu.ExitButton();
    menu.NoButton();

    EXPECT_FALSE(testsupport::Find(*engine, "Canvas/Panel").ActiveSelf());
    EXPECT_TRUE(testsupport::Find(*engine, "Canvas/LanguageButton").ActiveSelf());
    // Pure white, not the colours they were authored in.
    EXPECT_EQ(ImageColour(*engine, "Canvas/Other"), kWhite);
    EXPECT_EQ(ImageColour(*engine, "Canvas/LanguageButton"), kWhite);
    EXPECT_EQ(ImageColour(*engine, "Canvas/Panel/PanelButton"), kWhite);
    EXPECT_EQ(SpriteColour(*engine, "Tree"), kWhite);
    // Every sprite without exception, the panel's own included; its image is left alone.
    EXPECT_EQ(SpriteColour(*engine, "Canvas/Panel"), kWhite);
    EXPECT_EQ(ImageColour(*engine, "Canvas/Panel"), kPanelColour);
}

TEST(MainMenuScExitQuestion, WithoutAPanelItStillDarkensAndUndoes) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(*engine, kTintedMenu);
    auto& menu = testsupport::Get<MainMenuSc>(*engine, "Menu");
    // The references are cleared after loading, so the scene still contains the panel and the
    // button but the menu no longer knows them. Both handlers have to cope with null for either
    // one.
    menu.yesNoBackGround = nullptr;
    menu.languageButton = nullptr;

    menu.ExitButton();
    EXPECT_EQ(ImageColour(*engine, "Canvas/Other"), kGrey);
    menu.NoButton();
    EXPECT_EQ(ImageColour(*engine, "Canvas/Other"), kWhite);
    // The panel was authored inactive and nothing shows it here, so its white image also proves
    // that the recolouring reaches hidden objects.
    EXPECT_EQ(ImageColour(*engine, "Canvas/Panel"), kWhite)
        << "no question panel is spared when there is none";
}

// Each test gets a new engine with the shipped main menu already open, so a question left open or
// a quit requested in one test does not carry over to the next.
class ShippedMainMenu : public testing::Test {
protected:
    void SetUp() override {
        engine_ = testsupport::MakeEngine(testsupport::ContentDir());
        menustest::Open(*engine_, "MainMenu");
    }
    // The reference is valid only once SetUp has run, and the fixture keeps ownership of the
    // engine.
    engine::Engine& Engine() { return *engine_; }

private:
    std::unique_ptr<engine::Engine> engine_;
};

// Every interface picture of the scene, shown or hidden, but the question panel's own has the colour.
void ExpectEveryImageButThePanels(engine::Engine& engine, Color colour) {
    // The panel's image is told apart by its address and not by its colour, so another picture
    // that happens to share its colour is still checked.
    const auto* panelImage =
        testsupport::Find(engine, "Canvas/YesNoBackGround").GetComponent<engine::Image>();
    int checked = 0;
    for (engine::GameObject* object : engine.GetScene().AllObjects()) {
        const auto* image = object->GetComponent<engine::Image>();
        if (image != nullptr && image != panelImage) {
            EXPECT_EQ(image->GetColour(), colour) << object->Path();
            ++checked;
        }
    }
    // Guards against a loop that finds next to nothing and passes: at least six images must have
    // been compared.
    EXPECT_GT(checked, 5);
}

TEST_F(ShippedMainMenu, TheQuestionGreysTheMenuAndNoWhitensItAgain) {
    menustest::Press(Engine(), "Canvas/ExitButton");
    ExpectEveryImageButThePanels(Engine(), kGrey);
    // The shipped panel's image is white to begin with, so it must still be white while the
    // pictures around it are grey.
    EXPECT_EQ(ImageColour(Engine(), "Canvas/YesNoBackGround"), kWhite);

    menustest::Press(Engine(), "Canvas/YesNoBackGround/NoButton");
    ExpectEveryImageButThePanels(Engine(), kWhite);
    EXPECT_FALSE(testsupport::Find(Engine(), "Canvas/YesNoBackGround").ActiveSelf());
}

TEST_F(ShippedMainMenu, TheLanguageCannotChangeUnderTheQuestion) {
    engine::GameObject& languageButton = testsupport::Find(Engine(), "Canvas/LanguageButton");
    // The place is taken before the question opens, because the button is hidden from then on and
    // the tap has to land where it used to be.
    const auto rect = Engine().GetUI().ScreenRect(languageButton);
    ASSERT_TRUE(rect.has_value());
    menustest::Press(Engine(), "Canvas/ExitButton");

    EXPECT_FALSE(Engine().GetUI().IsVisible(languageButton));
    // Taps the centre of the remembered rectangle: with x = 100 and a width of 40 that is 120.
    // Going by position instead of by path sends the press to whatever lies there now.
    testsupport::Tap(Engine(), {rect->x + rect->width / 2, rect->y + rect->height / 2});
    EXPECT_EQ(Engine().GetPrefs().GetString("LanguageKey"), "");

    menustest::Press(Engine(), "Canvas/YesNoBackGround/NoButton");
    // Refusing must also bring the button back, or the language could not be changed again from
    // this menu.
    EXPECT_TRUE(Engine().GetUI().IsVisible(languageButton));
}

TEST_F(ShippedMainMenu, YesQuitsTheGame) {
    menustest::Press(Engine(), "Canvas/ExitButton");
    // Checked between the two presses, so that the exit button alone is shown not to quit and the
    // later request can only come from the answer.
    EXPECT_FALSE(Engine().GetSceneManager().QuitRequested());
    menustest::Press(Engine(), "Canvas/YesNoBackGround/YesButton");
    EXPECT_TRUE(Engine().GetSceneManager().QuitRequested());
}

// Both presses are made under the same open question, so the second also shows that the first did
// not close it.
TEST_F(ShippedMainMenu, OtherButtonsAreOutOfReachWhileTheQuestionIsOpen) {
    menustest::Press(Engine(), "Canvas/ExitButton");
    EXPECT_EQ(
        menustest::RequestedScene(Engine(), [&] { menustest::Press(Engine(), "Canvas/LevelSelectButton"); }),
        "");
    EXPECT_EQ(
        menustest::RequestedScene(Engine(), [&] { menustest::Press(Engine(), "Canvas/CreditsButton"); }), "");
}

struct MenuButtonCase {
    const char* button;
    const char* scene;
};

// No name function is given to the suite below, so its tests are numbered from 0 in the order of
// the list.
class ShippedMainMenuButton : public testing::TestWithParam<MenuButtonCase> {};

TEST_P(ShippedMainMenuButton, LeadsToItsScreen) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    menustest::Open(*engine, "MainMenu");
    EXPECT_EQ(menustest::RequestedScene(*engine, [&] { menustest::Press(*engine, GetParam().button); }),
              GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ShippedMainMenuButton,
                         testing::Values(MenuButtonCase{"Canvas/LevelSelectButton", "LevelSelection"},
                                         MenuButtonCase{"Canvas/DonateButton", "DonateMenu"},
                                         MenuButtonCase{"Canvas/CreditsButton", "CreditsMenu"}));

TEST(ShippedCreditsMenu, ShowsTheCreditsAndLeadsBack) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    menustest::Open(*engine, "MainMenu");
    // The credits are reached through the menu's own button instead of being opened by name, so
    // the link between the two screens is tested as well.
    menustest::Press(*engine, "Canvas/CreditsButton");
    // Stops the test here if the scene has not changed, since the paths looked up below belong to
    // the credits screen.
    ASSERT_EQ(engine->GetSceneManager().ActiveSceneName(), "CreditsMenu");
    testsupport::Step(*engine);
    // Only a part of the text is searched for, so the wording around it can change without
    // breaking the test.
    EXPECT_NE(
        testsupport::Get<engine::Text>(*engine, "Canvas/Panel/CreditsText").GetText().find("Pathguard team"),
        std::string::npos);
    EXPECT_EQ(menustest::RequestedScene(*engine, [&] { menustest::Press(*engine, "Canvas/BackButton"); }),
              "MainMenu");
}

}  // namespace

// The level selection: unlocking by the stored frontier, the save at its start, the tutorial gate on
// level 1, and what entering a level does to the music and the game speed.
#include "support/TestSupport.h"

#include "game/GameSetup.h"
#include "menus/LevelSelector.h"
#include "menus/MenusTestSupport.h"
#include "menus/StartMusic.h"
#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using engine::Color;

// The tests walk buttons 1 to 15, and 15 is also the highest frontier expected to stay in the
// store.
constexpr int kLevels = 15;
// Both colours are compared exactly, alpha included, so a change of one channel in the selector's
// tint fails the tests that use them.
constexpr Color kLocked = Color::FromBytes(150, 150, 150, 255);
constexpr Color kUnlocked = Color::FromBytes(255, 255, 255, 255);

// Levels count from 1 and the number is not padded, so the paths run from LevelButton1 to
// LevelButton15.
std::string ButtonPath(int level) {
    return "Canvas/Panel/LevelButton" + std::to_string(level);
}

// The store as a later run of the game would find it on disk.
engine::Prefs StoreOnDisk(engine::Engine& engine) {
    // Builds a second store over the same data directory instead of asking the engine's own, so a
    // value that was set but not saved does not show up here. The callback drops the lines it is
    // given.
    return engine::Prefs(engine.Config().dataDir, [](const std::string& /*line*/) {});
}

// The two numbers are kept apart because they differ at the edges: an absent key or a stored 0
// still opens one level, and a stored 20 opens only 15.
struct Frontier {
    std::optional<int> stored;  // none: the key is absent
    int unlocked;
};

class LevelSelectionUnlocking : public testing::TestWithParam<Frontier> {};

// The store is filled before the scene opens, since the scene's opening is what has to turn the
// frontier into colours and locks. With 4 stored, buttons 1 to 4 must be white and pressable and 5
// to 15 grey and not.
TEST_P(LevelSelectionUnlocking, UnlocksUpToTheFrontierAndGreysTheRest) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    if (GetParam().stored) {
        engine->GetPrefs().SetInt("LevelReached", *GetParam().stored);
    }
    menustest::Open(*engine, "LevelSelection");

    for (int level = 1; level <= kLevels; ++level) {
        auto& button = testsupport::Get<engine::Button>(*engine, ButtonPath(level));
        const auto& image = testsupport::Get<engine::Image>(*engine, ButtonPath(level));
        const bool unlocked = level <= GetParam().unlocked;
        EXPECT_EQ(button.IsInteractable(), unlocked) << "level " << level;
        EXPECT_EQ(image.GetColour(), unlocked ? kUnlocked : kLocked) << "level " << level;
    }
    // Unlocking never writes the frontier back, except that one past the last level is held at it.
    if (GetParam().stored) {
        // The default of -1 tells a missing key from a stored 0, which must still read 0 although
        // level 1 is open. For the stored 20 the expected value is min(20, 15) = 15, while 4 stays
        // 4.
        EXPECT_EQ(StoreOnDisk(*engine).GetInt("LevelReached", -1), std::min(*GetParam().stored, kLevels));
    } else {
        // Getting the default back shows that opening the selection did not create the key.
        EXPECT_EQ(StoreOnDisk(*engine).GetInt("LevelReached", -1), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(StoredFrontiers, LevelSelectionUnlocking,
                         testing::Values(Frontier{std::nullopt, 1}, Frontier{4, 4}, Frontier{15, 15},
                                         Frontier{20, 15},
                                         // Level 1 stays open even if the store holds less.
                                         Frontier{0, 1}));

TEST(LevelSelection, ALockedButtonCannotBePressed) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    menustest::Open(*engine, "LevelSelection");
    // The store is new, so level 2 is the first locked button. The empty name is the expected
    // result when the press asks for no scene.
    EXPECT_EQ(menustest::RequestedScene(*engine, [&] { menustest::Press(*engine, ButtonPath(2)); }), "");
}

TEST(LevelSelection, ItsStartMakesTheRaisedFrontierDurable) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    // As the win screen leaves it: written, not saved.
    engine->GetPrefs().SetInt("LevelReached", 6);
    // Without this check the later 6 would prove little: it shows that setting the value alone
    // does not reach the disk, so opening the selection must have saved it.
    ASSERT_EQ(StoreOnDisk(*engine).GetInt("LevelReached", -1), -1);

    menustest::Open(*engine, "LevelSelection");

    EXPECT_EQ(StoreOnDisk(*engine).GetInt("LevelReached", -1), 6);
    // Levels 6 and 7 lie on either side of the frontier, so an error of one in the comparison
    // fails here.
    EXPECT_TRUE(testsupport::Get<engine::Button>(*engine, ButtonPath(6)).IsInteractable());
    EXPECT_FALSE(testsupport::Get<engine::Button>(*engine, ButtonPath(7)).IsInteractable());
}

// The list's order gives the level: the first entry is level 1, the empty one is level 3 and
// Canvas/Four is level 4. With 3 stored, the first two are unlocked and the last is not. The odd
// authored colour (1, 2, 3) makes a recolouring visible.
TEST(LevelSelection, UnlockingOnlyRecoloursAButtonAuthoredNotInteractable) {
    auto engine = testsupport::MakeEngine();
    engine->GetPrefs().SetInt("LevelReached", 3);
    testsupport::LoadScene(*engine, nlohmann::json::parse(R"({
      "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas", "scaleFactor": 3}], "children": [
          {"name": "One", "components": [{"type": "RectTransform"}, {"type": "Image", "colour": [1, 2, 3, 255]},
                                         {"type": "Button"}]},
          {"name": "Two", "components": [{"type": "RectTransform"}, {"type": "Image", "colour": [1, 2, 3, 255]},
                                         {"type": "Button", "interactable": false}]},
          {"name": "Four", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]},
        {"name": "Selector", "components": [
          {"type": "LevelSelector", "levelButtons": ["Canvas/One", "Canvas/Two", null, "Canvas/Four"]}]}
      ]
    })"));
    testsupport::Step(*engine);

    EXPECT_TRUE(testsupport::Get<engine::Button>(*engine, "Canvas/One").IsInteractable());
    EXPECT_EQ(testsupport::Get<engine::Image>(*engine, "Canvas/One").GetColour(), kUnlocked);
    // Unlocking turns the picture white but does not switch the button on, so one authored as not
    // interactable stays that way.
    EXPECT_FALSE(testsupport::Get<engine::Button>(*engine, "Canvas/Two").IsInteractable());
    EXPECT_EQ(testsupport::Get<engine::Image>(*engine, "Canvas/Two").GetColour(), kUnlocked);
    // An empty place in the list still counts as level 3, so the fourth button is locked.
    EXPECT_FALSE(testsupport::Get<engine::Button>(*engine, "Canvas/Four").IsInteractable());
    // This button was authored without an interactable value, so both its lock and its grey come
    // from the selector.
    EXPECT_EQ(testsupport::Get<engine::Image>(*engine, "Canvas/Four").GetColour(), kLocked);
}

struct Choice {
    const char* name;
    std::optional<std::string> tutorialState;  // none: the key is absent
    int level;
    std::string scene;
};

class LevelSelectionChoice : public testing::TestWithParam<Choice> {};

TEST_P(LevelSelectionChoice, OpensTheLevelOrTheTutorialAndEndsTheMusicAtNormalSpeed) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    // Every level is open, so the scene requested depends only on the level chosen and the
    // tutorial state.
    engine->GetPrefs().SetInt("LevelReached", kLevels);
    if (GetParam().tutorialState) {
        engine->GetPrefs().SetString("HelpLevelState", *GetParam().tutorialState);
    }
    menustest::Open(*engine, "LevelSelection");
    // The music has to be present before the press, or finding none at the end would prove
    // nothing.
    ASSERT_NE(engine->GetScene().FindFirst<game::StartMusic>(), nullptr);
    // As after a won level.
    engine->GetTime().SetTimeScale(0);

    const std::string requested =
        menustest::RequestedScene(*engine, [&] { menustest::Press(*engine, ButtonPath(GetParam().level)); });

    EXPECT_EQ(requested, GetParam().scene);
    // The speed is read before the next step, so the press itself must have put it back from 0 to
    // 1.
    EXPECT_EQ(engine->GetTime().TimeScale(), 1);
    // The music is looked for only after one more step, which leaves its removal that frame to
    // take effect.
    testsupport::Step(*engine);
    EXPECT_EQ(engine->GetScene().FindFirst<game::StartMusic>(), nullptr);
}

// Two cases take the expected name from the build list, which ties a level to its place there:
// level 1 is at 1 + 4 = 5 and level 4 at 4 + 4 = 8. Reordering the list breaks these cases even if
// the scene names stay the same.
INSTANTIATE_TEST_SUITE_P(
    TutorialGate, LevelSelectionChoice,
    testing::Values(Choice{"FirstLevelBeforeTheTutorial", std::nullopt, 1, "HelpLevel"},
                    Choice{"FirstLevelAfterTheTutorial", "HelpLevelIsComp", 1, game::BuildList().at(5)},
                    Choice{"AForeignTutorialValueCountsAsCompleted", "Whatever", 1, "Level1"},
                    // The gate looks only at level 1.
                    Choice{"SecondLevelBeforeTheTutorial", std::nullopt, 2, "Level2"},
                    Choice{"FourthLevelOpensBuildIndexEight", "HelpLevelIsComp", 4, game::BuildList().at(8)},
                    Choice{"LastLevel", "HelpLevelIsComp", 15, "Level15"}),
    [](const testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

TEST(LevelSelection, TheHelpButtonOpensTheTutorialWhateverItsStateAndEndsTheMusic) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    // With this state stored, the level 1 button would open the level itself, so reaching the
    // tutorial here shows that the help button does not consult the gate.
    engine->GetPrefs().SetString("HelpLevelState", "HelpLevelIsComp");
    menustest::Open(*engine, "LevelSelection");
    engine->GetTime().SetTimeScale(0);

    EXPECT_EQ(menustest::RequestedScene(*engine, [&] { menustest::Press(*engine, "Canvas/HelpButton"); }),
              "HelpLevel");
    EXPECT_EQ(engine->GetTime().TimeScale(), 1);
    testsupport::Step(*engine);
    EXPECT_EQ(engine->GetScene().FindFirst<game::StartMusic>(), nullptr);
}

TEST(LevelSelection, TheBackButtonLeadsToTheMainMenu) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    menustest::Open(*engine, "LevelSelection");
    EXPECT_EQ(menustest::RequestedScene(*engine, [&] { menustest::Press(*engine, "Canvas/BackButton"); }),
              "MainMenu");
}

}  // namespace

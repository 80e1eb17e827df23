// The level selection's badges: each unlocked level shows its best stars under its number, each locked one
// a padlock, read from the store as an earlier run left it, and a store from before stars existed reads as
// no stars with nothing else lost. Badges never catch a press meant for their button.
#include "support/TestSupport.h"

#include "menus/MenusTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kLevels = 15;

std::string ButtonPath(int level) {
    return "Canvas/Panel/LevelButton" + std::to_string(level);
}

// The star pictures under a level's number, or {"lock"} for a padlock, or {} for no badge.
std::vector<std::string> BadgeOf(engine::Engine& engine, int level) {
    const engine::GameObject& button = testsupport::Find(engine, ButtonPath(level));
    std::vector<std::string> badge;
    if (const engine::GameObject* row = button.FindChild("LevelStarRow")) {
        for (const engine::GameObject* star : row->Children()) {
            badge.push_back(star->GetComponent<engine::Image>()->sprite.Name());
        }
    }
    if (button.FindChild("LockBadge") != nullptr) {
        badge.emplace_back("lock");
    }
    return badge;
}

std::vector<std::string> Stars(int earned) {
    std::vector<std::string> stars;
    for (int i = 0; i < 3; ++i) {
        stars.emplace_back(i < earned ? "star.png" : "star_empty.png");
    }
    return stars;
}

struct BadgeCase {
    const char* name;
    std::map<std::string, int> stored;
    std::map<int, int> stars;  // level -> stars shown; unlisted unlocked levels show none earned
    int unlocked;
};

class LevelSelectionBadges : public ::testing::TestWithParam<BadgeCase> {};

TEST_P(LevelSelectionBadges, ShowTheBestStarsOfUnlockedLevelsAndLockTheRest) {
    const auto data = testsupport::TempDir("badges");
    {
        engine::Prefs earlier(data, [](const std::string& /*line*/) {});
        for (const auto& [key, value] : GetParam().stored) {
            earlier.SetInt(key, value);
        }
        ASSERT_TRUE(earlier.Save());
    }
    auto engine = testsupport::MakeEngine(testsupport::ContentDir(), 1, data);
    menustest::Open(*engine, "LevelSelection");
    for (int level = 1; level <= kLevels; ++level) {
        const auto found = GetParam().stars.find(level);
        const std::vector<std::string> expected =
            level > GetParam().unlocked ? std::vector<std::string>{"lock"}
                                        : Stars(found == GetParam().stars.end() ? 0 : found->second);
        EXPECT_EQ(BadgeOf(*engine, level), expected) << "level " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, LevelSelectionBadges,
    ::testing::Values(BadgeCase{"EmptyStore", {}, {}, 1},
                      BadgeCase{
                          "ThreeLevelsWon",
                          {{"LevelReached", 4}, {"LevelStars1", 3}, {"LevelStars2", 1}, {"LevelStars3", 2}},
                          {{1, 3}, {2, 1}, {3, 2}},
                          4},
                      BadgeCase{"OutOfRangeValuesShowAtMostThree",
                                {{"LevelReached", 2}, {"LevelStars1", 7}, {"LevelStars2", -2}},
                                {{1, 3}, {2, 0}},
                                2},
                      // Stars of a level beyond the frontier do not unlock it or show on its padlock.
                      BadgeCase{"StarsBeyondTheFrontierStayLocked", {{"LevelStars5", 3}}, {}, 1}),
    [](const ::testing::TestParamInfo<BadgeCase>& info) { return std::string(info.param.name); });

TEST(LevelSelectionBadgesFromOldStore, AStoreWrittenBeforeStarsReadsAsNoStarsAndKeepsItsValues) {
    const auto data = testsupport::TempDir("badges-old");
    {
        // The file as the game wrote it before stars were stored: the three values only.
        std::ofstream file(data / "prefs.json");
        file << R"({"ints": {"LevelReached": 3}, "strings": {"HelpLevelState": "HelpLevelIsComp",)"
             << R"( "LanguageKey": "LanguageTurkish"}})";
    }
    auto engine = testsupport::MakeEngine(testsupport::ContentDir(), 1, data);
    menustest::Open(*engine, "LevelSelection");
    for (int level = 1; level <= 3; ++level) {
        EXPECT_EQ(BadgeOf(*engine, level), Stars(0)) << "level " << level;
    }
    EXPECT_EQ(BadgeOf(*engine, 4), std::vector<std::string>{"lock"});
    // The selection's own save kept every earlier value.
    const engine::Prefs reread(data, [](const std::string& /*line*/) {});
    EXPECT_EQ(reread.GetInt("LevelReached"), 3);
    EXPECT_EQ(reread.GetString("HelpLevelState"), "HelpLevelIsComp");
    EXPECT_EQ(reread.GetString("LanguageKey"), "LanguageTurkish");
    EXPECT_EQ(reread.GetInt("LevelStars1", -1), -1);
}

TEST(LevelSelectionBadgesPress, AStarRowOrAPadlockDoesNotCatchThePressOfItsButton) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    engine->GetPrefs().SetInt("LevelReached", 2);
    engine->GetPrefs().SetString("HelpLevelState", "HelpLevelIsComp");
    menustest::Open(*engine, "LevelSelection");
    const engine::GameObject& star = testsupport::Find(*engine, ButtonPath(2) + "/LevelStarRow/Star2");
    const auto rect = engine->GetUI().ScreenRect(star);
    ASSERT_TRUE(rect.has_value());
    const std::string requested = menustest::RequestedScene(*engine, [&] {
        testsupport::Tap(*engine, {rect->x + rect->width / 2, rect->y + rect->height / 2});
    });
    EXPECT_EQ(requested, "Level2");
}

}  // namespace

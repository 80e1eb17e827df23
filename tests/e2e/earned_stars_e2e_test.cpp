// Earned stars through the real binary: a short first level won with the base untouched stores and shows
// three stars, one won with enemies let through shows fewer, the level selection of the next run shows the
// stored stars, and a store from before stars existed loads with none and loses nothing.
#include "support/DriverProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using nlohmann::json;
using testsupport::DriverProcess;

namespace {

// The shipped game with a short fixture level in place of Level1: one wave of three enemies down a
// straight road, four health points.
std::filesystem::path ShortLevel1Content() {
    // Built from links, so the shipped content is neither copied nor changed. A link keeps its
    // target as given, so the content and fixture paths have to be absolute.
    const std::filesystem::path dir = testsupport::TempDir("stars-content");
    for (const char* folder : {"art", "sounds", "templates"}) {
        std::filesystem::create_directory_symlink(testsupport::ContentDir() / folder, dir / folder);
    }
    // A real folder and not a link, because one of its entries has to differ from the shipped
    // ones.
    std::filesystem::create_directories(dir / "scenes");
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::ContentDir() / "scenes")) {
        // Level1.json is left out here because creating its link below would throw if the name
        // were already taken.
        if (entry.path().filename() != "Level1.json") {
            std::filesystem::create_symlink(entry.path(), dir / "scenes" / entry.path().filename());
        }
    }
    std::filesystem::create_symlink(testsupport::FixturesDir() / "scenes" / "ShortWinLevel.json",
                                    dir / "scenes" / "Level1.json");
    return dir;
}

// Sends a command that must succeed. A refusal is recorded but does not stop the test, and the
// answer is returned either way.
json Ok(DriverProcess& driver, const json& command) {
    json answer = driver.Send(command);
    EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
    return answer;
}

// Finding the object is not enough, as find also returns inactive ones. The empty check comes
// first because element 0 of an empty constant array must not be read.
bool WinScreenShown(DriverProcess& driver) {
    const json found = Ok(driver, {{"cmd", "find"}, {"name", "WinScreen"}});
    return !found["objects"].empty() && found["objects"][0]["active"] == true;
}

std::vector<std::string> Texts(DriverProcess& driver) {
    const json answer = Ok(driver, {{"cmd", "texts"}});
    std::vector<std::string> texts;
    for (const auto& entry : answer["texts"]) {
        texts.push_back(entry["text"]);
    }
    return texts;
}

// The whole text must match, so "4/4" is not found inside a longer one.
bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The pictures of the shown images whose path contains the fragment, in scene order.
std::vector<std::string> SpritesOf(DriverProcess& driver, const std::string& fragment) {
    // Copies the components out of the temporary answer, so the loop does not run over a value
    // that is already gone.
    const json images = Ok(driver, {{"cmd", "inspect"}, {"kind", "Image"}})["components"];
    std::vector<std::string> sprites;
    for (const json& image : images) {
        if (image["object"].get<std::string>().find(fragment) != std::string::npos) {
            sprites.push_back(image["fields"]["sprite"]);
        }
    }
    return sprites;
}

// The star pictures shown under a level button's number in the level selection.
std::vector<std::string> BadgeStars(DriverProcess& driver, int level) {
    // The slash after the number keeps level 1 from also matching LevelButton10 and above.
    return SpritesOf(driver, "LevelButton" + std::to_string(level) + "/LevelStarRow/Star");
}

// The expected row, earned stars first: Stars(1) is star.png followed by two star_empty.png.
std::vector<std::string> Stars(int earned) {
    std::vector<std::string> stars;
    for (int i = 0; i < 3; ++i) {
        stars.emplace_back(i < earned ? "star.png" : "star_empty.png");
    }
    return stars;
}

struct WinCase {
    // Becomes the end of the test's name, where GoogleTest accepts letters and digits but no
    // spaces.
    const char* name;
    bool defend;
    int earned;
    const char* healthFigure;
};

class EarnedStarsE2E : public ::testing::TestWithParam<WinCase> {};

TEST_P(EarnedStarsE2E, WinningTheFirstLevelStoresAndShowsItsStarsAndTheNextRunShowsThem) {
    // Declared outside the block because both runs share it: the first process is gone before the
    // next one opens the same store.
    const auto data = testsupport::TempDir("stars-data");
    {
        DriverProcess driver({"--content", ShortLevel1Content().string(), "--data-dir", data.string()});
        Ok(driver, {{"cmd", "load"}, {"scene", "Level1"}});
        Ok(driver, {{"cmd", "step"}, {"frames", 2}});
        if (GetParam().defend) {
            // A beam and a flame beside the road, with taps and the build menu's buttons.
            Ok(driver, {{"cmd", "tap"}, {"world", {7.5, 12.5}}});
            // The tap before it has to open the build menu at that spot; the press then builds
            // there.
            Ok(driver, {{"cmd", "press"}, {"call", "UIManager.InstantiateElectricDefender"}});
            Ok(driver, {{"cmd", "tap"}, {"world", {7.5, 9.5}}});
            Ok(driver, {{"cmd", "press"}, {"call", "UIManager.InstantiateFireDefender"}});
        }
        // Plays at most 60 times 60, or 3600, frames and looks for the win screen before each
        // chunk, so a level that never ends fails at the assertion below instead of hanging.
        for (int chunk = 0; chunk < 60 && !WinScreenShown(driver); ++chunk) {
            Ok(driver, {{"cmd", "step"}, {"frames", 60}});
        }
        ASSERT_TRUE(WinScreenShown(driver));
        // The stars and the health figure are read after 120 more frames, not in the chunk where
        // the screen first appeared.
        Ok(driver, {{"cmd", "step"}, {"frames", 120}});
        EXPECT_EQ(SpritesOf(driver, "WinScreen/Star"), Stars(GetParam().earned));
        EXPECT_TRUE(Has(Texts(driver), GetParam().healthFigure));
        EXPECT_EQ(Ok(driver, {{"cmd", "prefs"}})["ints"]["LevelStars1"], GetParam().earned);
        // This run ends without Finish, so the next one can show the stars only if they are stored
        // by now.
        driver.Kill();
    }
    // The next run, on the shipped content.
    DriverProcess next({"--data-dir", data.string()});
    // The press answers with the name of the scene it led to, which proves the change before any
    // badge is read.
    ASSERT_EQ(Ok(next, {{"cmd", "press"}, {"text", "LEVEL SELECT"}})["name"], "LevelSelection");
    Ok(next, {{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(BadgeStars(next, 1), Stars(GetParam().earned));
    EXPECT_EQ(next.Finish(), 0);
}

// Undefended, the three enemies each take one of the four health points: 4 - 3 leaves 1/4 and one
// star. With both defenders the base stays at 4/4 and earns three.
INSTANTIATE_TEST_SUITE_P(Wins, EarnedStarsE2E,
                         ::testing::Values(WinCase{"BaseUntouched", true, 3, "4/4"},
                                           WinCase{"EnemiesLetThrough", false, 1, "1/4"}),
                         [](const ::testing::TestParamInfo<WinCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(EarnedStarsFromAnOldStoreE2E, AStoreFromBeforeStarsLoadsWithNoStarsAndNothingLost) {
    const auto data = testsupport::TempDir("stars-old");
    {
        // The block closes the file, so its content is written out before the driver starts and
        // reads it.
        std::ofstream file(data / "prefs.json");
        // Reaching level 2 opens levels 1 and 2, and there is no LevelStars entry for either.
        file << R"({"ints": {"LevelReached": 2}, "strings": {"HelpLevelState": "HelpLevelIsComp"}})";
    }
    DriverProcess driver({"--data-dir", data.string()});
    ASSERT_EQ(Ok(driver, {{"cmd", "press"}, {"text", "LEVEL SELECT"}})["name"], "LevelSelection");
    Ok(driver, {{"cmd", "step"}, {"frames", 1}});
    const std::vector<std::string> none = Stars(0);
    EXPECT_EQ(BadgeStars(driver, 1), none);
    EXPECT_EQ(BadgeStars(driver, 2), none);
    // An open level without stars shows three empty ones, while a locked level has no star
    // pictures at all.
    EXPECT_TRUE(BadgeStars(driver, 3).empty()) << "level 3 is locked";
    const json prefs = Ok(driver, {{"cmd", "prefs"}});
    // Compares the whole object, so merely showing the level selection must not add star entries
    // of zero.
    EXPECT_EQ(prefs["ints"], json({{"LevelReached", 2}}));
    EXPECT_EQ(prefs["strings"]["HelpLevelState"], "HelpLevelIsComp");
    EXPECT_EQ(driver.Finish(), 0);
}

TEST(EarnedStarsOnTheShippedLevelE2E, TheShippedFirstLevelWonWithFullHealthShowsThreeStarsInTheNextRun) {
    const auto data = testsupport::TempDir("stars-level1");
    std::string out;
    ASSERT_EQ(testsupport::RunBinary({"--autoplay", "Level1", "--data-dir", data.string()}, &out), 0);
    // Parsing all of the output means the run may print nothing there but its one JSON result.
    const json result = json::parse(out);
    ASSERT_EQ(result["result"], "win") << out;
    ASSERT_EQ(result["health"], 20) << "the builder keeps the base whole on the first level";

    DriverProcess driver({"--data-dir", data.string()});
    // Read by a new process, so the value comes from the store that the autoplay run left behind.
    EXPECT_EQ(Ok(driver, {{"cmd", "prefs"}})["ints"]["LevelStars1"], 3);
    ASSERT_EQ(Ok(driver, {{"cmd", "press"}, {"text", "LEVEL SELECT"}})["name"], "LevelSelection");
    Ok(driver, {{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(BadgeStars(driver, 1), Stars(3));
    EXPECT_EQ(BadgeStars(driver, 2), Stars(0)) << "level 2 is open and not won yet";
    EXPECT_EQ(driver.Finish(), 0);
}

}  // namespace

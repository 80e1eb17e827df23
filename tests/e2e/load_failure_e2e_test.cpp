// A screen whose content is broken, reached through the real binary: the failure panel takes its place
// in the player's language, and its button leads back to the main menu through the normal input path.
#include "support/DriverProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::DriverProcess;

namespace {

// Labels keep the order of the answer and repeats stay in, so the size of the result is the number
// of labels on screen. A missing "texts" field throws from at(), so a failed command cannot pass
// for an empty screen.
std::vector<std::string> Texts(DriverProcess& driver) {
    const json answer = driver.Send({{"cmd", "texts"}});
    std::vector<std::string> texts;
    for (const json& label : answer.at("texts")) {
        texts.push_back(label.at("text").get<std::string>());
    }
    return texts;
}

// Matches a whole label, byte for byte; a longer label that merely contains the text does not
// count.
bool Shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

struct BrokenScreen {
    // Becomes the suffix of the test's name, so it must be unique and made of characters gtest
    // accepts there.
    const char* name;
    bool turkish;
    // How the player gets there: the driver's load of the scene, or a press on the main menu.
    const char* load;
    // Read only when load is null, so it must be set in that case.
    const char* pressCall;
    const char* heading;
    // Serves twice: as a label the panel must show and as the text by which the button is pressed.
    const char* backButton;
};

// The shipped content with Level3 and LevelSelection broken in a way only the loader sees: a component
// kind the game does not have. Without the panel's template the game has no panel to show either.
fs::path BrokenContent(const char* name, bool withPanel) {
    const fs::path content = testsupport::TempDir(name);
    const fs::path shipped = testsupport::ContentDir();
    // A real copy, because the loop below overwrites two of these files; through a link it would
    // overwrite the shipped scenes.
    fs::copy(shipped / "scenes", content / "scenes");
    for (const char* part : {"art", "sounds"}) {
        fs::create_directory_symlink(shipped / part, content / part);
    }
    if (withPanel) {
        fs::create_directory_symlink(shipped / "templates", content / "templates");
    } else {
        // Copied for the same reason: removing the panel through a linked directory would delete
        // the shipped template.
        fs::copy(shipped / "templates", content / "templates");
        fs::remove(content / "templates" / "LoadErrorPanel.json");
    }
    for (const char* scene : {"Level3", "LevelSelection"}) {
        // The temporary stream empties the copied file, writes the new scene and closes at the end
        // of the statement, so the content is complete before a binary starts on it.
        std::ofstream(content / "scenes" / (std::string(scene) + ".json"))
            << R"({"objects":[{"name":"A","components":[{"type":"NoSuchKind"}]}]})";
    }
    return content;
}

class LoadFailure : public testing::TestWithParam<BrokenScreen> {
protected:
    void SetUp() override {
        content_ = BrokenContent("load-failure-content", true);
        data_ = testsupport::TempDir("load-failure-data");
    }

    fs::path content_;
    fs::path data_;
};

TEST_P(LoadFailure, ShowsThePanelInThePlayersLanguageAndLeadsBackToTheMainMenu) {
    const BrokenScreen& screen = GetParam();
    DriverProcess driver({"--content", content_.string(), "--data-dir", data_.string()});
    if (screen.turkish) {
        // The language changes while the main menu still works, so the panel has to come up in a
        // language chosen before the failure.
        ASSERT_EQ(driver.Send({{"cmd", "press"}, {"call", "MainMenuSc.LanguageButton"}})["ok"], true);
    }
    // The two routes report differently: a driver load answers with the failure itself, while a
    // press counts as done even though the scene it leads to is broken, so there only the labels
    // reveal the failure.
    if (screen.load != nullptr) {
        const json refused = driver.Send({{"cmd", "load"}, {"scene", screen.load}});
        EXPECT_EQ(refused["ok"], false) << refused;
        EXPECT_NE(refused.value("error", "").find("failure panel"), std::string::npos) << refused;
    } else {
        const json pressed = driver.Send({{"cmd", "press"}, {"call", screen.pressCall}});
        ASSERT_EQ(pressed["ok"], true) << pressed;
    }
    driver.Send({{"cmd", "step"}, {"frames", 2}});

    const std::vector<std::string> panel = Texts(driver);
    EXPECT_TRUE(Shows(panel, screen.heading)) << json(panel);
    EXPECT_TRUE(Shows(panel, screen.backButton)) << json(panel);
    // Two of the three labels are matched above; the third is only counted. A label surviving from
    // the menu or the broken scene would make it four.
    EXPECT_EQ(panel.size(), 3U) << "the broken screen left something beside the panel: " << json(panel);
    const json log = driver.Send({{"cmd", "log"}});
    // Searches the whole answer as text, so the check does not depend on how log entries are laid
    // out.
    EXPECT_NE(log.dump().find("NoSuchKind"), std::string::npos) << "the log does not say what is wrong";

    // Pressed by its visible text, so the Turkish case finds the button only under "ANA MENU".
    const json back = driver.Send({{"cmd", "press"}, {"text", screen.backButton}});
    ASSERT_EQ(back["ok"], true) << back;
    driver.Send({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(driver.Send({{"cmd", "scene"}})["name"], "MainMenu");
    const std::vector<std::string> menu = Texts(driver);
    EXPECT_FALSE(Shows(menu, screen.heading)) << json(menu);
    EXPECT_EQ(driver.Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BrokenScreens, LoadFailure,
    testing::Values(BrokenScreen{"LoadedByTheDriverInEnglish", false, "Level3", nullptr,
                                 "SOMETHING WENT WRONG", "MAIN MENU"},
                    BrokenScreen{"PressedOnTheMenuInTurkish", true, nullptr,
                                 "SceneLoadManager.LevelSelectionScreen", "BİR SORUN ÇIKTI", "ANA MENU"}),
    [](const testing::TestParamInfo<BrokenScreen>& info) { return std::string(info.param.name); });

// A game recorded through a failed load, its panel and its way back plays back matching every digest.
TEST(LoadFailureReplay, AGameThroughTheFailurePanelReplaysMatching) {
    const fs::path content = BrokenContent("load-failure-replay", true);
    const fs::path file = testsupport::TempDir("load-failure-replay-file") / "broken.pgr";
    {
        // The inner scope ends the recording driver before the replay opens its file.
        DriverProcess driver({"--content", content.string(), "--data-dir",
                              testsupport::TempDir("load-failure-replay-data").string(), "--record",
                              file.string(), "--scene", "MainMenu"});
        driver.Send({{"cmd", "step"}, {"frames", 30}});
        EXPECT_EQ(driver.Send({{"cmd", "load"}, {"scene", "Level3"}})["ok"], false);
        // The failure comes after 30 stepped frames and the way back after 100, leaving 70 more in
        // the menu for the recording to cover.
        driver.Send({{"cmd", "step"}, {"frames", 70}});
        ASSERT_EQ(driver.Send({{"cmd", "press"}, {"text", "MAIN MENU"}})["ok"], true);
        driver.Send({{"cmd", "step"}, {"frames", 70}});
        EXPECT_EQ(driver.Send({{"cmd", "scene"}})["name"], "MainMenu");
        EXPECT_EQ(driver.Finish(), 0);
    }
    std::string out;
    std::string err;
    // Replays against the same broken content, so the load of Level3 has to fail again for the run
    // to match.
    const int status = testsupport::RunBinary(
        {"--content", content.string(), "--replay", file.string(), "--headless"}, &out, &err);
    EXPECT_EQ(status, 0) << out << err;
    EXPECT_NE(out.find("\"match\":true"), std::string::npos) << out << err;
    EXPECT_NE(out.find("\"level\":\"MainMenu\""), std::string::npos) << out << err;
}

// Content without the panel: the driver's answer must not claim a panel the player cannot see.
TEST(LoadFailureWithoutPanel, TheDriverSaysTheScreenIsLeftEmpty) {
    const fs::path content = BrokenContent("load-failure-no-panel", false);
    DriverProcess driver({"--content", content.string(), "--data-dir",
                          testsupport::TempDir("load-failure-no-panel-data").string()});
    const json refused = driver.Send({{"cmd", "load"}, {"scene", "Level3"}});
    EXPECT_EQ(refused["ok"], false) << refused;
    const std::string error = refused.value("error", "");
    // This check also guards the next one, which an answer without an error text would pass, since
    // value() then gives an empty string.
    EXPECT_NE(error.find("the screen is left empty"), std::string::npos) << refused;
    EXPECT_EQ(error.find("failure panel is shown"), std::string::npos) << refused;
    driver.Send({{"cmd", "step"}, {"frames", 2}});
    EXPECT_TRUE(Texts(driver).empty());
    EXPECT_EQ(driver.Finish(), 0);
}

}  // namespace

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

std::vector<std::string> Texts(DriverProcess& driver) {
    const json answer = driver.Send({{"cmd", "texts"}});
    std::vector<std::string> texts;
    for (const json& label : answer.at("texts")) {
        texts.push_back(label.at("text").get<std::string>());
    }
    return texts;
}

bool Shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

struct BrokenScreen {
    const char* name;
    bool turkish;
    // How the player gets there: the driver's load of the scene, or a press on the main menu.
    const char* load;
    const char* pressCall;
    const char* heading;
    const char* backButton;
};

class LoadFailure : public testing::TestWithParam<BrokenScreen> {
protected:
    void SetUp() override {
        content_ = testsupport::TempDir("load-failure-content");
        const fs::path shipped = testsupport::ContentDir();
        fs::copy(shipped / "scenes", content_ / "scenes");
        for (const char* part : {"templates", "art", "sounds"}) {
            fs::create_directory_symlink(shipped / part, content_ / part);
        }
        // Both screens broken in a way only the loader sees: a component kind the game does not have.
        for (const char* scene : {"Level3", "LevelSelection"}) {
            std::ofstream(content_ / "scenes" / (std::string(scene) + ".json"))
                << R"({"objects":[{"name":"A","components":[{"type":"NoSuchKind"}]}]})";
        }
        data_ = testsupport::TempDir("load-failure-data");
    }

    fs::path content_;
    fs::path data_;
};

TEST_P(LoadFailure, ShowsThePanelInThePlayersLanguageAndLeadsBackToTheMainMenu) {
    const BrokenScreen& screen = GetParam();
    DriverProcess driver({"--content", content_.string(), "--data-dir", data_.string()});
    if (screen.turkish) {
        ASSERT_EQ(driver.Send({{"cmd", "press"}, {"call", "MainMenuSc.LanguageButton"}})["ok"], true);
    }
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
    EXPECT_EQ(panel.size(), 3U) << "the broken screen left something beside the panel: " << json(panel);
    const json log = driver.Send({{"cmd", "log"}});
    EXPECT_NE(log.dump().find("NoSuchKind"), std::string::npos) << "the log does not say what is wrong";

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

}  // namespace

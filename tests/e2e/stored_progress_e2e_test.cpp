// The stored values outlive the program: what one run of the real game stores, the next run on the same
// data folder shows, even when the first run did not end cleanly.
#include "support/DriverProcess.h"
#include "support/TestSupport.h"

#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

std::vector<std::string> Texts(testsupport::DriverProcess& driver) {
    // Kept whole: the loop must not run over a part of a temporary answer.
    const json answer = driver.Send({{"cmd", "texts"}});
    std::vector<std::string> texts;
    for (const auto& entry : answer["texts"]) {
        texts.push_back(entry["text"].get<std::string>());
    }
    return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(StoredProgressE2E, TheLanguageChosenInOneRunIsShownInTheNext) {
    const auto data = testsupport::TempDir("stored-language");
    {
        testsupport::DriverProcess first({"--data-dir", data.string()});
        ASSERT_EQ(first.Send({{"cmd", "step"}, {"frames", 2}})["name"], "MainMenu");
        ASSERT_TRUE(Has(Texts(first), "LANG: ENGLISH"));
        const json pressed = first.Send({{"cmd", "press"}, {"text", "LANG: ENGLISH"}});
        ASSERT_EQ(pressed["ok"], true) << pressed.dump();
        ASSERT_TRUE(Has(Texts(first), "DİL: TÜRKÇE"));
        // The press saved at once: the run may end without any clean-up.
        first.Kill();
    }
    testsupport::DriverProcess second({"--data-dir", data.string()});
    ASSERT_EQ(second.Send({{"cmd", "step"}, {"frames", 2}})["name"], "MainMenu");
    const auto texts = Texts(second);
    EXPECT_TRUE(Has(texts, "DİL: TÜRKÇE"));
    EXPECT_TRUE(Has(texts, "ASAMA SEÇ"));
    EXPECT_EQ(second.Send({{"cmd", "prefs"}})["strings"]["LanguageKey"], "LanguageTurkish");
    EXPECT_EQ(second.Finish(), 0);
}

TEST(StoredProgressE2E, TheLevelSelectionShowsTheFrontierAndTutorialStateFromDisk) {
    const auto data = testsupport::TempDir("stored-frontier");
    {
        // As an earlier run left them: the frontier raised to 3 and the tutorial completed.
        engine::Prefs earlier(data, [](const std::string& /*line*/) {});
        earlier.SetInt("LevelReached", 3);
        earlier.SetString("HelpLevelState", "HelpLevelIsComp");
        ASSERT_TRUE(earlier.Save());
    }
    testsupport::DriverProcess driver({"--data-dir", data.string()});
    ASSERT_EQ(driver.Send({{"cmd", "press"}, {"text", "LEVEL SELECT"}})["name"], "LevelSelection");
    driver.Send({{"cmd", "step"}, {"frames", 1}});
    const json selector = driver.Send({{"cmd", "inspect"}, {"kind", "LevelSelector"}});
    ASSERT_EQ(selector["components"].size(), 1U) << selector.dump();
    const json& buttons = selector["components"][0]["fields"]["levelButtons"];
    ASSERT_EQ(buttons.size(), 15U);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]["interactable"], i < 3) << "level " << i + 1;
    }
    EXPECT_EQ(driver.Send({{"cmd", "press"}, {"text", "4"}})["ok"], false) << "level 4 is locked";
    // The tutorial is behind the player: level 1 is asked for, not the tutorial.
    driver.Send({{"cmd", "press"}, {"text", "1"}});
    bool askedForLevel1 = false;
    const json log = driver.Send({{"cmd", "log"}});
    for (const auto& line : log["lines"]) {
        askedForLevel1 = askedForLevel1 || line.get<std::string>().find("\"Level1\"") != std::string::npos;
    }
    const json scene = driver.Send({{"cmd", "scene"}});
    EXPECT_TRUE(askedForLevel1 || scene["name"] == "Level1") << scene.dump();
    EXPECT_EQ(driver.Finish(), 0);
}

}  // namespace

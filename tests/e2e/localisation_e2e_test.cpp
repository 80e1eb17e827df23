// Every scene read in English and then in Turkish through the real binary, with its panels opened by
// presses: no label with words in it reads the same in both languages.
#include "support/DriverProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using nlohmann::json;
using testsupport::DriverProcess;

namespace {

using Texts = std::map<std::string, std::string>;

struct Screen {
    std::string scene;
    // Presses, by binding, that bring up a panel on top; empty for the scene as it starts.
    std::vector<std::string> presses;
};

std::vector<Screen> EveryScreen() {
    std::vector<Screen> screens{{"MainMenu", {}},       {"MainMenu", {"MainMenuSc.ExitButton"}},
                                {"LevelSelection", {}}, {"HelpLevel", {}},
                                {"CreditsMenu", {}},    {"DonateMenu", {}}};
    for (int level = 1; level <= 15; ++level) {
        screens.push_back({"Level" + std::to_string(level), {}});
    }
    screens.push_back({"Level1", {"UIEnvironment.ShowSettingsMenu"}});
    return screens;
}

// The wave counter reads the same in both languages by design: a word the player learns as a number.
bool SameInBothLanguages(const std::string& object) {
    return object == "HUD/TopBar/Wave";
}

bool HasLetters(const std::string& text) {
    for (const char c : text) {
        // Bytes of multi-byte letters (İ, ş, ...) count as well.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (static_cast<unsigned char>(c) & 0x80) != 0) {
            return true;
        }
    }
    return false;
}

class LocalisationDriver : public ::testing::Test {
protected:
    json Send(const json& command) {
        json answer = driver_.Send(command);
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }

    Texts Read(const Screen& screen) {
        Send({{"cmd", "load"}, {"scene", screen.scene}});
        Send({{"cmd", "step"}, {"frames", 3}});
        for (const std::string& call : screen.presses) {
            Send({{"cmd", "press"}, {"call", call}});
            Send({{"cmd", "step"}, {"frames", 2}});
        }
        Texts texts;
        const json answer = Send({{"cmd", "texts"}});
        for (const json& entry : answer["texts"]) {
            texts[entry["object"].get<std::string>()] = entry["text"].get<std::string>();
        }
        return texts;
    }

    DriverProcess driver_{{"--data-dir", testsupport::TempDir("localisation-data").string()}};
};

TEST_F(LocalisationDriver, NoSceneShowsALabelLeftInTheOtherLanguage) {
    const std::vector<Screen> screens = EveryScreen();
    std::vector<Texts> english;
    for (const Screen& screen : screens) {
        english.push_back(Read(screen));
    }

    Send({{"cmd", "load"}, {"scene", "MainMenu"}});
    Send({{"cmd", "step"}, {"frames", 2}});
    Send({{"cmd", "press"}, {"call", "MainMenuSc.LanguageButton"}});

    for (std::size_t i = 0; i < screens.size(); ++i) {
        SCOPED_TRACE(screens[i].scene + (screens[i].presses.empty() ? "" : " + " + screens[i].presses[0]));
        const Texts turkish = Read(screens[i]);
        EXPECT_FALSE(turkish.empty());
        for (const auto& [object, text] : turkish) {
            const auto before = english[i].find(object);
            if (before == english[i].end() || !HasLetters(text) || SameInBothLanguages(object)) {
                continue;
            }
            EXPECT_NE(before->second, text) << object << " is not translated";
        }
    }
}

}  // namespace

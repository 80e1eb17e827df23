// Localisation: which stored values mean English, every group of labels in both languages with its fonts
// and sizes, the language switch with its save, and the two forms of the credits.
#include "menus/Language.h"

#include "support/TestSupport.h"

#include "menus/MenusTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::Language;

// The size differs from each size the tests expect the language code to set (15, 18, 28 and 30),
// so a label that still has it was left alone.
constexpr int kAuthoredSize = 11;
constexpr const char* kAuthoredText = "authored";

// The kind selects the component type, since the settings panel uses RichText where the other
// groups use Text. Text and size are placeholders that show whether a label has been written to.
nlohmann::json Label(const std::string& name, const char* kind = "Text") {
    return {{"name", name},
            {"components", nlohmann::json::array(
                               {{{"type", kind}, {"text", kAuthoredText}, {"fontSize", kAuthoredSize}}})}};
}

// Counting starts at zero, so Names("Page", 10) gives Page0 to Page9 and the number matches the
// label's place in its list.
std::vector<std::string> Names(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(prefix + std::to_string(i));
    }
    return names;
}

// One scene with every group of labels; the page list is one longer than the nine pages.
nlohmann::json EveryLabel() {
    nlohmann::json objects = nlohmann::json::array();
    for (const char* name :
         {"LanguageText", "LevelSelectionText", "DonateMenuText", "QuestionMenuText", "YesText", "NoText",
          "CreditsMenuText", "ExitText", "CreditsText", "CreditsTitleText", "DonateContext", "LastWin"}) {
        objects.push_back(Label(name));
    }
    for (const auto& name : Names("Page", 10)) {
        objects.push_back(Label(name));
    }
    for (const auto& name : Names("Settings", 7)) {
        objects.push_back(Label(name, "RichText"));
    }
    for (const auto& name : Names("WinLose", 5)) {
        objects.push_back(Label(name));
    }
    // Each entry names a scene object that the component gets as a reference. For the single
    // labels the field and the object share one name, so one list serves both.
    nlohmann::json language = {{"type", "Language"}};
    for (const char* name :
         {"LanguageText", "LevelSelectionText", "DonateMenuText", "QuestionMenuText", "YesText", "NoText",
          "CreditsMenuText", "ExitText", "CreditsText", "CreditsTitleText", "DonateContext"}) {
        language[name] = name;
    }
    language["helpLevelTexts"] = Names("Page", 10);
    // The first font is for English and the second for Turkish; swapping them would swap the fonts
    // of the tutorial pages.
    language["helpLevelChangeFont"] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    language["settingsMenuTexts"] = Names("Settings", 7);
    language["yesNoBackgroundTexts"] = Names("WinLose", 5);
    // This label's object and field have different names, so it can't be part of the loop above.
    language["lastLevelWinText"] = "LastWin";
    objects.push_back({{"name", "Localiser"}, {"components", nlohmann::json::array({language})}});
    return {{"objects", objects}};
}

// Looking up the common base finds Text and RichText alike. A missing label throws, because an
// ASSERT can't be used in a function that returns a value, and GoogleTest reports the exception as
// a failure of the running test.
const engine::Label& At(engine::Engine& engine, const std::string& path) {
    const auto* label = testsupport::Find(engine, path).GetComponent<engine::Label>();
    if (label == nullptr) {
        throw std::runtime_error("no label at " + path);
    }
    return *label;
}

std::string Text(engine::Engine& engine, const std::string& path) {
    return At(engine, path).GetText();
}

// A line break at the very end adds no empty line, so "a\nb\n" gives two entries, as "a\nb" does.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A new store is read from the engine's data folder, so its values are those written to disk. A
// switch that changed only the memory would not be seen here.
engine::Prefs StoreOnDisk(engine::Engine& engine) {
    return engine::Prefs(engine.Config().dataDir, [](const std::string& /*line*/) {});
}

// The name becomes the end of the test's name, so it must be unique and free of spaces. The
// optional value keeps an absent key apart from a stored empty text, and both have a row of their
// own.
struct StoredLanguage {
    const char* name;
    std::optional<std::string> stored;  // none: the key is absent
    bool english;
};

class LanguageAtStart : public testing::TestWithParam<StoredLanguage> {
protected:
    // The value is stored before the scene is loaded and a frame follows, because the component
    // reads the language when it starts. Storing it afterwards would leave the labels in the
    // default language.
    std::unique_ptr<engine::Engine> StartWithEveryLabel() {
        auto engine = testsupport::MakeEngine();
        if (GetParam().stored) {
            engine->GetPrefs().SetString("LanguageKey", *GetParam().stored);
        }
        testsupport::LoadScene(*engine, EveryLabel());
        testsupport::Step(*engine);
        return engine;
    }
    bool English() const { return GetParam().english; }
};

TEST_P(LanguageAtStart, FillsTheMainMenu) {
    auto engine = StartWithEveryLabel();
    EXPECT_EQ(Text(*engine, "LevelSelectionText"), English() ? "LEVEL SELECT" : "ASAMA SEÇ");
    EXPECT_EQ(Text(*engine, "DonateMenuText"), English() ? "DONATE" : "DESTEKLE :)");
    EXPECT_EQ(Text(*engine, "LanguageText"), English() ? "LANG: ENGLISH" : "DİL: TÜRKÇE");
    EXPECT_EQ(Text(*engine, "QuestionMenuText"),
              English() ? "DOU YOU WANT TO EXIT THIS GAME?" : "OYUNDAN ÇIKMAK MI İSTİYORSUN?");
    EXPECT_EQ(Text(*engine, "YesText"), English() ? "YES" : "EVET");
    EXPECT_EQ(Text(*engine, "NoText"), English() ? "NO" : "HAYIR");
    EXPECT_EQ(Text(*engine, "CreditsMenuText"), English() ? "CREDITS" : "EMEĞİ GEÇENLER");
    EXPECT_EQ(Text(*engine, "ExitText"), English() ? "EXIT" : "ÇIKIŞ");
    EXPECT_EQ(Text(*engine, "CreditsTitleText"), English() ? "CREDITS" : "EMEĞİ GEÇENLER");
}

TEST_P(LanguageAtStart, FillsTheTutorialPagesWithTheirFontAndSize) {
    auto engine = StartWithEveryLabel();
    // Font and size go to the whole list, the tenth label included, while the texts end with the
    // ninth. The last check of this test relies on that difference.
    for (int page = 0; page < 10; ++page) {
        const auto& label = At(*engine, "Page" + std::to_string(page));
        EXPECT_EQ(label.Font().value, English() ? "DejaVuSans.ttf" : "DejaVuSans-Bold.ttf") << page;
        EXPECT_EQ(label.FontSize(), English() ? 15 : 18) << page;
    }
    EXPECT_EQ(Text(*engine, "Page0").rfind(English() ? "Welcome to game." : "Oyuna hos geldin.", 0), 0U);
    // Page texts are written exactly as they stand, with the blanks at their ends. These two
    // checks would fail if someone trimmed them.
    EXPECT_EQ(Text(*engine, "Page4").back(), ' ');
    EXPECT_EQ(Text(*engine, "Page6").front(), English() ? ' ' : '\'');
    EXPECT_EQ(Text(*engine, "Page8").rfind(English() ? "I prepared a little game" : "Isınman için", 0), 0U);
    EXPECT_EQ(Text(*engine, "Page9"), kAuthoredText) << "only nine pages have a text";
}

TEST_P(LanguageAtStart, FillsTheSettingsPanelAndTheWinAndLoseScreens) {
    auto engine = StartWithEveryLabel();
    const std::vector<std::string> settings =
        English() ? std::vector<std::string>{"SOUND ON",
                                             "RESTART",
                                             "MAIN MENU",
                                             "RESUME",
                                             "Do you want to exit this game ?",
                                             "YES",
                                             "NO"}
                  : std::vector<std::string>{
                        "SES ACIK", "YENIDEN BASLAT", "ANA MENU", "DEVAM ET", "Oyundan çıkmak istiyor musun?",
                        "EVET",     "HAYIR"};
    // The position in the list decides the text, so a settings label moved to another place in the
    // scene's list would get another label's words.
    for (std::size_t i = 0; i < settings.size(); ++i) {
        EXPECT_EQ(Text(*engine, "Settings" + std::to_string(i)), settings[i]);
    }
    const std::vector<std::string> winLose =
        English() ? std::vector<std::string>{"LEVEL COMPLETED", "OK", "LEVEL FAILED", "RESTART", "MAIN MENU"}
                  : std::vector<std::string>{"SEVIYEYI GECTIN", "TAMAM", "LEVEL BASARISIZ", "TEKRAR DENE",
                                             "ANA MENU"};
    for (std::size_t i = 0; i < winLose.size(); ++i) {
        EXPECT_EQ(Text(*engine, "WinLose" + std::to_string(i)), winLose[i]);
    }
    // The title of the lost level changes its size with the language, 30 in English and 28 in
    // Turkish. The next check shows that this does not spread to the title of the won level.
    EXPECT_EQ(At(*engine, "WinLose2").FontSize(), English() ? 30 : 28);
    EXPECT_EQ(At(*engine, "WinLose0").FontSize(), kAuthoredSize) << "the win title keeps its size";
}

TEST_P(LanguageAtStart, FillsTheClosingMessageTheDonationTextAndTheCredits) {
    auto engine = StartWithEveryLabel();
    EXPECT_EQ(
        Text(*engine, "LastWin").rfind(English() ? "If you like the my game" : "Eger oyunumu begendiysen", 0),
        0U);
    const std::string donate = Text(*engine, "DonateContext");
    if (English()) {
        EXPECT_EQ(donate.rfind("I just posted little advertisement", 0), 0U);
    } else {
        EXPECT_EQ(donate.rfind(" Oyun için", 0), 0U);
        // The two blanks before the amounts belong to the stored text, so the search has to
        // contain them as well.
        EXPECT_NE(donate.find("isterseniz  1, 3 ve 5 TL"), std::string::npos);
    }
    const auto credits = Lines(Text(*engine, "CreditsText"));
    // The count is fatal because the checks below read the first and the fifth line; with fewer
    // lines they would reach past the end.
    ASSERT_EQ(credits.size(), 5U);
    EXPECT_NE(credits[0].find(English() ? "the Pathguard team" : "Pathguard ekibi"), std::string::npos);
    EXPECT_NE(credits[4].find("DejaVu"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    StoredValues, LanguageAtStart,
    testing::Values(StoredLanguage{"Absent", std::nullopt, true},
                    StoredLanguage{"English", "LanguageEnglish", true},
                    StoredLanguage{"Turkish", "LanguageTurkish", false},
                    // English is any part of "LanguageEnglish"; anything else is Turkish.
                    StoredLanguage{"PartOfTheEnglishValue", "English", true},
                    StoredLanguage{"Empty", "", true}, StoredLanguage{"Foreign", "LanguageGerman", false}),
    [](const testing::TestParamInfo<StoredLanguage>& info) { return std::string(info.param.name); });

TEST(LanguageSwitch, SwitchesRewritesTheMainMenuAndSavesEachTime) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(*engine, EveryLabel());
    testsupport::Step(*engine);
    auto& language = testsupport::Get<Language>(*engine, "Localiser");

    // Nothing is stored at first, which counts as English, so the first switch goes to Turkish and
    // the second one back.
    language.SetLanguage();
    EXPECT_EQ(StoreOnDisk(*engine).GetString("LanguageKey"), "LanguageTurkish");
    EXPECT_EQ(Text(*engine, "LanguageText"), "DİL: TÜRKÇE");
    EXPECT_EQ(Text(*engine, "NoText"), "HAYIR");
    EXPECT_EQ(Text(*engine, "CreditsMenuText"), "EMEĞİ GEÇENLER");
    EXPECT_EQ(Text(*engine, "ExitText"), "ÇIKIŞ");
    EXPECT_EQ(Text(*engine, "CreditsTitleText"), "EMEĞİ GEÇENLER");
    // The other groups belong to other scenes and wait for their next start.
    EXPECT_EQ(Text(*engine, "Settings0"), "SOUND ON");
    EXPECT_EQ(At(*engine, "Page0").FontSize(), 15);

    language.SetLanguage();
    EXPECT_EQ(StoreOnDisk(*engine).GetString("LanguageKey"), "LanguageEnglish");
    EXPECT_EQ(Text(*engine, "LanguageText"), "LANG: ENGLISH");
    EXPECT_EQ(Text(*engine, "NoText"), "NO");
    EXPECT_EQ(Text(*engine, "ExitText"), "EXIT");
    EXPECT_EQ(Text(*engine, "CreditsTitleText"), "CREDITS");
}

TEST(LanguageSwitch, AForeignValueSwitchesToEnglish) {
    auto engine = testsupport::MakeEngine();
    engine->GetPrefs().SetString("LanguageKey", "LanguageGerman");
    testsupport::LoadScene(*engine, EveryLabel());
    testsupport::Step(*engine);
    // The foreign value is shown as Turkish, so the switch goes to English, the other of the two,
    // and replaces the foreign value in the store.
    testsupport::Get<Language>(*engine, "Localiser").SetLanguage();
    EXPECT_EQ(engine->GetPrefs().GetString("LanguageKey"), "LanguageEnglish");
    EXPECT_EQ(Text(*engine, "LanguageText"), "LANG: ENGLISH");
}

TEST(LanguageSwitch, TheCreditsBecomeOneParagraphWithoutTheContact) {
    for (const bool english : {true, false}) {
        const char* language = english ? "LanguageEnglish" : "LanguageTurkish";
        const char* other = english ? "LanguageTurkish" : "LanguageEnglish";
        auto engine = testsupport::MakeEngine();
        engine->GetPrefs().SetString("LanguageKey", language);
        testsupport::LoadScene(*engine, EveryLabel());
        testsupport::Step(*engine);
        // These five lines, filled in when the scene started in this language, are the reference
        // for the paragraph that the switch writes later.
        const auto lines = Lines(Text(*engine, "CreditsText"));
        ASSERT_EQ(lines.size(), 5U);

        // A switch from the other language leads to this one.
        engine->GetPrefs().SetString("LanguageKey", other);
        testsupport::Get<Language>(*engine, "Localiser").SetLanguage();

        const std::string paragraph = Text(*engine, "CreditsText");
        EXPECT_EQ(paragraph.find('\n'), std::string::npos) << language;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The second line is the contact.
            EXPECT_EQ(paragraph.find(lines[i]) != std::string::npos, i != 1) << lines[i];
        }
    }
}

TEST(LanguageGroups, AMissingLabelOrAShortListSkipsOnlyWhatIsMissing) {
    auto engine = testsupport::MakeEngine();
    // Many fields are left out altogether, and two lists are short and hold a null. The page
    // starts with the bold font, which English would replace if fonts had been given, so a font
    // that stays can be told from one that was set.
    testsupport::LoadScene(*engine, nlohmann::json::parse(R"({
      "objects": [
        {"name": "Level", "components": [{"type": "Text", "fontSize": 11}]},
        {"name": "Page", "components": [{"type": "Text", "font": "DejaVuSans-Bold.ttf", "fontSize": 11}]},
        {"name": "Sound", "components": [{"type": "RichText"}]},
        {"name": "Win", "components": [{"type": "Text"}]},
        {"name": "Localiser", "components": [{"type": "Language",
          "LevelSelectionText": "Level", "helpLevelTexts": ["Page", null], "settingsMenuTexts": ["Sound"],
          "yesNoBackgroundTexts": ["Win", null]}]}
      ]
    })"));
    testsupport::Step(*engine);
    EXPECT_EQ(Text(*engine, "Level"), "LEVEL SELECT");
    EXPECT_EQ(Text(*engine, "Sound"), "SOUND ON");
    EXPECT_EQ(Text(*engine, "Win"), "LEVEL COMPLETED");
    EXPECT_EQ(Text(*engine, "Page").rfind("Welcome to game.", 0), 0U);
    // The size changes from 11 to 15 although no fonts are given, so the two settings don't depend
    // on each other.
    EXPECT_EQ(At(*engine, "Page").FontSize(), 15);
    EXPECT_EQ(At(*engine, "Page").Font().value, "DejaVuSans-Bold.ttf") << "no fonts given, the font stays";
}

TEST(LanguageShipped, TheLanguageButtonSwitchesBackAndForthAndSavesEachPress) {
    // The shipped content is loaded instead of a scene built here, so the test also covers how the
    // button and the labels are wired up in the real menu.
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    menustest::Open(*engine, "MainMenu");
    EXPECT_EQ(Text(*engine, "Canvas/LanguageButton/Label"), "LANG: ENGLISH");
    EXPECT_EQ(Text(*engine, "Canvas/LevelSelectButton/Label"), "LEVEL SELECT");

    menustest::Press(*engine, "Canvas/LanguageButton");
    EXPECT_EQ(Text(*engine, "Canvas/LanguageButton/Label"), "DİL: TÜRKÇE");
    EXPECT_EQ(Text(*engine, "Canvas/LevelSelectButton/Label"), "ASAMA SEÇ");
    EXPECT_EQ(Text(*engine, "Canvas/DonateButton/Label"), "DESTEKLE :)");
    EXPECT_EQ(Text(*engine, "Canvas/YesNoBackGround/QuestionText"), "OYUNDAN ÇIKMAK MI İSTİYORSUN?");
    // The value is read from disk after each press, so the choice is already saved while the menu
    // is still open, without leaving the scene or closing the game.
    EXPECT_EQ(StoreOnDisk(*engine).GetString("LanguageKey"), "LanguageTurkish");

    menustest::Press(*engine, "Canvas/LanguageButton");
    EXPECT_EQ(Text(*engine, "Canvas/LanguageButton/Label"), "LANG: ENGLISH");
    EXPECT_EQ(StoreOnDisk(*engine).GetString("LanguageKey"), "LanguageEnglish");
}

TEST(LanguageShipped, AForeignStoredValueShowsTheMenusInTurkish) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    engine->GetPrefs().SetString("LanguageKey", "LanguageGerman");
    menustest::Open(*engine, "MainMenu");
    EXPECT_EQ(Text(*engine, "Canvas/LanguageButton/Label"), "DİL: TÜRKÇE");
    EXPECT_EQ(Text(*engine, "Canvas/YesNoBackGround/YesButton/Label"), "EVET");
    // The same engine goes on to further scenes, and each one fills its labels from the stored
    // value as it starts. The language therefore carries over without a new switch.
    menustest::Open(*engine, "LevelSelection");
    EXPECT_EQ(Text(*engine, "Canvas/Heading"), "ASAMA SEÇ");
    menustest::Open(*engine, "CreditsMenu");
    EXPECT_NE(Text(*engine, "Canvas/Panel/CreditsText").find("Pathguard ekibi"), std::string::npos);
}

}  // namespace

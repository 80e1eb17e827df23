// UIEnvironment: the counts in their labels, the lose countdown, muting, pause and speed, the settings
// panel and its questions in both languages, the end screens' buttons and the advertising calls.
#include "support/TestSupport.h"

#include "level/UIEnvironment.h"
#include "menus/Language.h"
#include "placement/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/AdService.h"
#include "platform/services/LocalAdService.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;
using testsupport::Field;
using testsupport::Find;
using testsupport::Get;

// The tests call the head-up display's methods or touch its buttons, step the engine in fixed
// frames, and read the result from labels, shown elements, the time scale, muted sources, stored
// values and the log. Most scenes are small ones put together by Load; those that restart or leave
// a level use LoadLevel, which loads a scene by name. Stored values, the build list and a replaced
// advertising service must be in place before loading, since the display starts with the scene.
// The last test checks the shipped template instead of the fixture's. One frame is 0.02 seconds,
// so 50 frames make a second.
constexpr float kFrame = 0.02F;
// Also the name that the frontier tests put in the build list, and the one a restart has to come
// back to.
constexpr const char* kLevelScene = "BattleTestHUDLevel";
const engine::Color kWhite = engine::Color::FromBytes(255, 255, 255, 255);
// The pause button's colour while the player has paused the game; otherwise it is kWhite.
const engine::Color kOrangeRed = engine::Color::FromBytes(255, 29, 0, 255);

// Each test gets its own engine, so stored values, log lines and load counts start afresh and can
// be compared with absolute numbers.
class UIEnvironmentTest : public ::testing::Test {
protected:
    // The head-up display, one sound source and whatever the test adds; its start step has run.
    void Load(json more = json::array()) {
        // The parameter is a copy, so appending here leaves the caller's array alone. The test's
        // own objects come first in the scene, then the display and the sound source.
        more.push_back({{"template", "TestHUD"}, {"name", "HUD"}});
        // At least one source must exist: over an empty list AllMuted and NoneMuted are both true
        // and would prove nothing.
        more.push_back({{"name", "Music"}, {"components", {{{"type", "AudioSource"}, {"loop", true}}}}});
        testsupport::LoadScene(*engine, {{"objects", more}});
        Step();
    }
    // The level scene from the fixtures, loaded by name so that it can be restarted.
    void LoadLevel() {
        ASSERT_TRUE(engine->GetSceneManager().LoadNow(kLevelScene));
        Step();
    }

    void Step(int frames = 1) { testsupport::Step(*engine, frames, kFrame); }
    // Looked up again at each call, because a restart builds a new display; a reference kept
    // across the reload would point at the old one.
    game::UIEnvironment& UI() { return Get<game::UIEnvironment>(*engine, "HUD"); }
    // Reads a field by its name as JSON, which reaches state the class does not offer through a
    // method. A field that is not a boolean makes get throw and fails the test.
    bool Flag(const std::string& name) { return Field(*engine, UI(), name).get<bool>(); }
    // Asks for the whole chain of parents, so an active button inside a hidden panel counts as not
    // shown.
    bool Shown(const std::string& path) { return Find(*engine, path).ActiveInHierarchy(); }
    float Speed() { return engine->GetTime().TimeScale(); }
    engine::Color PauseColour() { return Get<engine::Image>(*engine, "HUD/TopBar/Pause").GetColour(); }
    std::string LabelText(const std::string& path) {
        return Find(*engine, path).GetComponent<engine::Label>()->GetText();
    }
    // Not the opposite of NoneMuted: with one source muted and another audible both are false. The
    // tests therefore check the two together where a state must hold for all sources.
    bool AllMuted() {
        const auto sources = engine->GetScene().FindAll<engine::AudioSource>();
        return std::all_of(sources.begin(), sources.end(), [](auto* s) { return s->GetMute(); });
    }
    bool NoneMuted() {
        const auto sources = engine->GetScene().FindAll<engine::AudioSource>();
        return std::none_of(sources.begin(), sources.end(), [](auto* s) { return s->GetMute(); });
    }
    // A source that appears after the display has started, as a sound made during play would.
    engine::AudioSource& NewSource() {
        return engine->GetScene().CreateObject("Shot").AddComponent<engine::AudioSource>();
    }
    // The cast to a reference throws if another service is installed, so this cannot be used in
    // tests that install RecordingAds.
    engine::LocalAdService& Ads() { return dynamic_cast<engine::LocalAdService&>(engine->Ads()); }
    // A touch on the centre of a shown element, through the normal input path.
    void Press(const std::string& path) {
        // Just the place is taken from the element. The touch itself goes through input like a
        // player's, so a button that lies under a cover is not reached.
        const auto rect = engine->GetUI().ScreenRect(Find(*engine, path));
        ASSERT_TRUE(rect.has_value()) << path;
        testsupport::Tap(*engine, {rect->x + rect->width / 2, rect->y + rect->height / 2});
    }
    // A touch at a point of the 360x640 canvas (y up).
    void TapCanvas(float x, float y) { testsupport::Tap(*engine, {x * 3, 1920 - y * 3}); }
    int LogCount(const std::string& line) {
        // Compares whole lines, not parts of them, so the expected text must match letter for
        // letter, tag included.
        const auto& lines = engine->GetLog().Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    bool Logged(const std::string& line) { return LogCount(line) > 0; }

    // Built before the test body runs, which lets a test store values or set the build list before
    // it loads a scene.
    std::unique_ptr<engine::Engine> engine = testsupport::MakeEngine();
};

// ---- Counts, the lose countdown, muting ----

TEST_F(UIEnvironmentTest, CoinsAreTheLabelsNumber) {
    Load();
    EXPECT_EQ(UI().GetCoinText(), 100);
    // The argument is a change, not a new total: 100 + 5 gives 105, then 105 - 40 gives 65.
    UI().SetCoinText(5);
    EXPECT_EQ(LabelText("HUD/TopBar/Coins"), "105");
    UI().SetCoinText(-40);
    EXPECT_EQ(LabelText("HUD/TopBar/Coins"), "65");
    EXPECT_EQ(UI().GetCoinText(), 65);
}

TEST_F(UIEnvironmentTest, CountsAtTheEndsOfTheIntRangeStayThere) {
    // The sums used to overflow (undefined); a wrapped health would have gone on as a huge positive one.
    Load();
    engine::Text& coins = Get<engine::Text>(*engine, "HUD/TopBar/Coins");
    coins.SetText("2147483647");
    // 2147483647 + 5 does not fit an int; the count stays at the maximum instead of turning
    // negative.
    UI().SetCoinText(5);
    EXPECT_EQ(coins.GetText(), "2147483647");
    coins.SetText("-2147483648");
    UI().SetCoinText(-100);
    EXPECT_EQ(coins.GetText(), "-2147483648");
    Get<engine::Text>(*engine, "HUD/TopBar/Health").SetText("-2147483648");
    // Taking 1 from the smallest int must not wrap to a large positive health, and the loss must
    // still start the countdown.
    UI().SetHealthText(1);
    EXPECT_EQ(LabelText("HUD/TopBar/Health"), "-2147483648");
    EXPECT_TRUE(Flag("couldDownIsActive"));
}

TEST_F(UIEnvironmentTest, TheWaveLabelPutsTheTotalFirst) {
    Load();
    UI().SetWaveText(10, 1);
    EXPECT_EQ(LabelText("HUD/TopBar/Wave"), "Wave 10/1");
}

TEST_F(UIEnvironmentTest, StartingKeepsTheScreenAwakeAndNoMenuIsOpen) {
    Load();
    EXPECT_EQ(engine->GetScreen().SleepTimeout(), engine::Screen::kNeverSleep);
    // isTimes stays true until the banner's alignment has been set once; the advertising tests
    // below watch it change.
    EXPECT_TRUE(Flag("isTimes"));
    EXPECT_FALSE(UI().getIsShowSettingMenu());
    EXPECT_FALSE(UI().getIsShowingYNMenu());
    EXPECT_FALSE(UI().GetGameIsStopMode());
}

TEST_F(UIEnvironmentTest, TheLastHealthPointStartsTheLoseCountdown) {
    Load();
    // Starting from 3 leaves two ordinary losses before the one that matters.
    Find(*engine, "HUD/TopBar/Health").GetComponent<engine::Text>()->SetText("3");
    UI().SetHealthText(1);
    EXPECT_EQ(LabelText("HUD/TopBar/Health"), "2");
    UI().SetHealthText(1);
    EXPECT_EQ(LabelText("HUD/TopBar/Health"), "1");
    // The loss at health 1 is not subtracted: the label keeps showing 1, never 0, and the
    // countdown starts instead.
    UI().SetHealthText(1);
    EXPECT_EQ(LabelText("HUD/TopBar/Health"), "1");
    EXPECT_TRUE(Flag("couldDownIsActive"));

    // 70 frames are 1.4 seconds and the 10 that follow make 1.6, so the lose screen has to appear
    // between those two times.
    Step(70);
    EXPECT_FALSE(Shown("HUD/LoseScreen"));
    UI().SetHealthText(1);  // an arrival during the countdown changes nothing
    EXPECT_EQ(LabelText("HUD/TopBar/Health"), "1");
    // Sound goes on during the countdown; the mute comes with the lose screen.
    EXPECT_FALSE(AllMuted());
    Step(10);
    EXPECT_TRUE(Shown("HUD/LoseScreen"));
    EXPECT_EQ(Speed(), 0);
    EXPECT_TRUE(AllMuted());
    EXPECT_TRUE(Flag("muted"));
    EXPECT_FLOAT_EQ(Field(*engine, UI(), "loseScreenTimer").get<float>(), 0.0F);
}

TEST_F(UIEnvironmentTest, MutingReachesOnlyTheSourcesPresentUnlessSoundIsOff) {
    Load();
    UI().SetAudioMute(true);
    EXPECT_TRUE(AllMuted());
    // Created after the mute call, which visits the sources of that moment and leaves no standing
    // rule, so this one stays audible.
    engine::AudioSource& later = NewSource();
    Step();
    EXPECT_FALSE(later.GetMute());

    // Switching the sound off does leave a standing rule: a following frame mutes both the new
    // source and the one that escaped the earlier call.
    UI().SetSoundState();
    engine::AudioSource& whileOff = NewSource();
    Step();
    EXPECT_TRUE(whileOff.GetMute());
    EXPECT_TRUE(later.GetMute());
}

// ---- Pause and speed ----

struct PauseCase {
    const char* name;
    bool doubleSpeed;
    bool soundOff;
    // The time scale expected after resuming: the speed chosen before the pause, not always 1.
    float resumedSpeed;
};

class UIEnvironmentPauseTest : public UIEnvironmentTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(UIEnvironmentPauseTest, PauseStopsAndSilencesAndResumeRestoresTheChosenState) {
    const PauseCase& c = GetParam();
    // The pause also has to switch off the arrow selection of the placement, so the scene needs a
    // UIManager.
    Load(json::array({{{"name", "Placement"}, {"components", {{{"type", "UIManager"}}}}}}));
    auto& placement = Get<game::UIManager>(*engine, "Placement");
    // Set to true first, so that both the pause clearing it and the resume bringing it back can be
    // seen.
    placement.SetArrowSelection(true);
    if (c.doubleSpeed) {
        // The call toggles; from the starting speed of 1 it gives 2.
        UI().SelectX1andX2Mode();
    }
    if (c.soundOff) {
        UI().SetSoundState();
    }

    // StopGame toggles too: this call pauses, and the same call below resumes.
    UI().StopGame();
    EXPECT_TRUE(UI().GetGameIsStopMode());
    EXPECT_EQ(PauseColour(), kOrangeRed);
    EXPECT_EQ(Speed(), 0);
    EXPECT_TRUE(AllMuted());
    EXPECT_FALSE(placement.GetArrowSelection());
    // A few paused frames, so that the per-frame work gets the chance to disturb the state that
    // resuming must restore.
    Step(5);

    UI().StopGame();
    EXPECT_FALSE(UI().GetGameIsStopMode());
    EXPECT_EQ(PauseColour(), kWhite);
    EXPECT_EQ(Speed(), c.resumedSpeed);
    // With the sound switched off, resuming must leave the sources muted, although it is the
    // resume that lifts the pause's own mute.
    EXPECT_EQ(AllMuted(), c.soundOff);
    EXPECT_EQ(NoneMuted(), !c.soundOff);
    EXPECT_TRUE(placement.GetArrowSelection());
}

INSTANTIATE_TEST_SUITE_P(States, UIEnvironmentPauseTest,
                         ::testing::Values(PauseCase{"NormalSpeed", false, false, 1},
                                           PauseCase{"DoubleSpeed", true, false, 2},
                                           PauseCase{"SoundOff", false, true, 1}),
                         [](const ::testing::TestParamInfo<PauseCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(UIEnvironmentTest, TheSpeedButtonsToggleAndAreIgnoredWhilePaused) {
    Load();
    // The button on show names the current speed, so pressing X1 switches to double speed and puts
    // X2 in its place.
    Press("HUD/TopBar/X1");
    EXPECT_EQ(Speed(), 2);
    EXPECT_FALSE(Shown("HUD/TopBar/X1"));
    EXPECT_TRUE(Shown("HUD/TopBar/X2"));
    Press("HUD/TopBar/X2");
    EXPECT_EQ(Speed(), 1);
    EXPECT_TRUE(Shown("HUD/TopBar/X1"));
    EXPECT_FALSE(Shown("HUD/TopBar/X2"));

    Press("HUD/TopBar/Pause");
    // Ignored while paused: a change here would set the stopped game going, so the speed, the mode
    // and the button on show all stay.
    Press("HUD/TopBar/X1");
    EXPECT_EQ(Speed(), 0);
    EXPECT_TRUE(Flag("isX1Mode"));
    EXPECT_TRUE(Shown("HUD/TopBar/X1"));
}

// ---- The settings panel ----

struct PanelCase {
    const char* name;
    bool doubleSpeed;
    bool paused;
    // Zero in the paused cases, even at double speed: closing the panel goes back to the pause and
    // does not end it.
    float resumedSpeed;
};

class UIEnvironmentPanelTest : public UIEnvironmentTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(UIEnvironmentPanelTest, ClosingTheSettingsPanelRestoresTheStateBeforeIt) {
    const PanelCase& c = GetParam();
    Load();
    if (c.doubleSpeed) {
        UI().SelectX1andX2Mode();
    }
    // The pause comes before the panel, so two reasons to stop the game overlap and closing may
    // remove just one of them.
    if (c.paused) {
        UI().StopGame();
    }
    UI().ShowSettingsMenu();
    EXPECT_TRUE(UI().getIsShowSettingMenu());
    EXPECT_TRUE(Shown("HUD/Darkness"));
    EXPECT_EQ(Speed(), 0);
    EXPECT_TRUE(AllMuted());
    Step(5);

    UI().ResumeButton();
    EXPECT_FALSE(UI().getIsShowSettingMenu());
    EXPECT_FALSE(Shown("HUD/Darkness"));
    EXPECT_EQ(Speed(), c.resumedSpeed);
    // The sound is on in all these cases, so what keeps the sources muted after closing is the
    // pause alone.
    EXPECT_EQ(AllMuted(), c.paused);
    EXPECT_EQ(NoneMuted(), !c.paused);
    EXPECT_EQ(PauseColour(), c.paused ? kOrangeRed : kWhite);
}

INSTANTIATE_TEST_SUITE_P(
    States, UIEnvironmentPanelTest,
    ::testing::Values(PanelCase{"NormalSpeed", false, false, 1}, PanelCase{"DoubleSpeed", true, false, 2},
                      PanelCase{"Paused", false, true, 0}, PanelCase{"PausedAtDoubleSpeed", true, true, 0}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

TEST_F(UIEnvironmentTest, OnlyATouchEndingOutsideTheOpenPanelClosesIt) {
    Load();
    // The first value is for the banner, the second for the full-screen advertisement, which this
    // test does not use.
    Ads().SetReadiness(true, std::nullopt);
    // The settings button lies outside the panel, yet the touch that opened it does not close it.
    Press("HUD/TopBar/Settings");
    EXPECT_TRUE(UI().getIsShowSettingMenu());
    EXPECT_TRUE(Ads().BannerShown());
    TapCanvas(180, 410);  // inside the panel, between its buttons
    EXPECT_TRUE(UI().getIsShowSettingMenu());
    EXPECT_EQ(Speed(), 0);

    // Outside the panel. Closing this way must undo everything the opening did: the darkness, the
    // banner, the stopped time and the mute.
    TapCanvas(30, 100);
    EXPECT_FALSE(UI().getIsShowSettingMenu());
    EXPECT_FALSE(Shown("HUD/Darkness"));
    EXPECT_FALSE(Ads().BannerShown());
    EXPECT_EQ(Speed(), 1);
    EXPECT_TRUE(NoneMuted());
}

TEST_F(UIEnvironmentTest, OpeningTheSettingsPanelTwiceIsIgnored) {
    Load();
    UI().ShowSettingsMenu();
    // Unmuting by hand serves as a marker: a second opening that did its work again would mute the
    // sources, and NoneMuted below would fail.
    UI().SetAudioMute(false);
    UI().ShowSettingsMenu();
    EXPECT_TRUE(NoneMuted());
}

TEST_F(UIEnvironmentTest, SwitchingSoundBackOnLeavesSourcesMutedUntilThePanelCloses) {
    Load();
    UI().ShowSettingsMenu();
    // The panel has already muted the sources, so during this toggle and the next just the label
    // changes.
    UI().SetSoundState();
    EXPECT_EQ(LabelText("HUD/SettingsPanel/Sound/Label"), "SOUND OFF");
    Step();
    UI().SetSoundState();
    EXPECT_EQ(LabelText("HUD/SettingsPanel/Sound/Label"), "SOUND ON");
    // Several frames, to show that no per-frame step lifts the mute while the panel is open, even
    // with the sound on again.
    Step(5);
    EXPECT_TRUE(AllMuted());
    UI().ResumeButton();
    EXPECT_TRUE(NoneMuted());
}

TEST_F(UIEnvironmentTest, WithSoundOffClosingThePanelKeepsEverythingMuted) {
    Load();
    UI().ShowSettingsMenu();
    UI().SetSoundState();
    UI().ResumeButton();
    Step();
    EXPECT_TRUE(AllMuted());
    // Made after the panel has closed, so its mute can come just from the sound being off.
    engine::AudioSource& shot = NewSource();
    Step();
    EXPECT_TRUE(shot.GetMute());
}

// ---- Questions ----

TEST_F(UIEnvironmentTest, RestartThenNoThenMainMenuThenYesGoesToTheMainMenu) {
    LoadLevel();
    Press("HUD/TopBar/Settings");
    // The question takes the panel's place: one is hidden as the other appears, and the game stays
    // stopped throughout.
    Press("HUD/SettingsPanel/Restart");
    EXPECT_FALSE(UI().getIsShowSettingMenu());
    EXPECT_TRUE(UI().getIsShowingYNMenu());
    EXPECT_EQ(LabelText("HUD/YesNo/Question"), "Do you want to restart this game?");
    // "No" goes back to the settings panel, not to the running game, so the speed is still 0.
    Press("HUD/YesNo/No");
    EXPECT_TRUE(UI().getIsShowSettingMenu());
    EXPECT_FALSE(UI().getIsShowingYNMenu());
    EXPECT_EQ(Speed(), 0);
    Press("HUD/SettingsPanel/MainMenu");
    EXPECT_EQ(LabelText("HUD/YesNo/Question"), "Do you want to exit this game?");
    Press("HUD/YesNo/Yes");
    // The fixtures hold no main menu: the request shows as the scene manager's refusal.
    EXPECT_TRUE(Logged("Scene \"MainMenu\" does not exist"));
    // The speed is back at 1 although the scene was refused, so the time scale does not depend on
    // the load succeeding. Left at 0, it could leave the next scene standing still.
    EXPECT_EQ(Speed(), 1);
}

TEST_F(UIEnvironmentTest, MainMenuThenNoThenRestartThenYesRestartsTheLevelRunningAndAudible) {
    LoadLevel();
    // Takes the coins from 100 to 40, so that 100 after the restart shows that the level was
    // loaded again and not just uncovered.
    UI().SetCoinText(-60);
    Press("HUD/TopBar/Settings");
    Press("HUD/SettingsPanel/MainMenu");
    // Answering "No" must also forget the main menu question; otherwise the later "Yes" could
    // leave for the menu instead of restarting.
    Press("HUD/YesNo/No");
    Press("HUD/SettingsPanel/Restart");
    Press("HUD/YesNo/Yes");
    EXPECT_EQ(engine->GetSceneManager().ActiveSceneName(), kLevelScene);
    EXPECT_EQ(LabelText("HUD/TopBar/Coins"), "100");
    EXPECT_FALSE(UI().getIsShowingYNMenu());
    EXPECT_EQ(Speed(), 1);
    // One frame of the new level, in case a mute from before the restart were carried into it.
    Step();
    EXPECT_TRUE(NoneMuted());
    EXPECT_FALSE(Logged("Scene \"MainMenu\" does not exist"));
}

TEST_F(UIEnvironmentTest, QuestionButtonsWithoutAnOpenQuestionAreIgnored) {
    LoadLevel();
    UI().NoButton();
    EXPECT_FALSE(UI().getIsShowSettingMenu());
    UI().YesButton();
    Step();
    // The one load is LoadLevel's own, so "Yes" without a question loaded nothing.
    EXPECT_EQ(engine->GetSceneManager().LoadsCompleted(), 1);

    UI().ShowSettingsMenu();
    UI().RestratButton();
    UI().MainMenuButton();  // the dialog is already open: still the restart question
    EXPECT_EQ(LabelText("HUD/YesNo/Question"), "Do you want to restart this game?");
    // Just the restart flag is set, so the ignored call left no trace that a later "Yes" could act
    // on.
    EXPECT_TRUE(Flag("isActiveRestartMenu"));
    EXPECT_FALSE(Flag("isActiveMainMenu"));
}

struct LanguageCase {
    const char* name;
    // Without a value the key is not written at all, which stands for a first start.
    std::optional<std::string> stored;
    const char* soundOff;
    const char* soundOn;
    const char* restartQuestion;
    const char* mainMenuQuestion;
};

class UIEnvironmentLanguageTest : public UIEnvironmentTest,
                                  public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(UIEnvironmentLanguageTest, ItsOwnTextsFollowTheStoredLanguage) {
    const LanguageCase& c = GetParam();
    if (c.stored) {
        // Stored before Load, so the display has the language from its start.
        engine->GetPrefs().SetString("LanguageKey", *c.stored);
    }
    Load();
    UI().ShowSettingsMenu();
    UI().SetSoundState();
    EXPECT_EQ(LabelText("HUD/SettingsPanel/Sound/Label"), c.soundOff);
    UI().SetSoundState();
    EXPECT_EQ(LabelText("HUD/SettingsPanel/Sound/Label"), c.soundOn);
    UI().RestratButton();
    EXPECT_EQ(LabelText("HUD/YesNo/Question"), c.restartQuestion);
    // Needed between the questions: while one is open, a request for the other is ignored. "No"
    // closes it and brings the panel back.
    UI().NoButton();
    UI().MainMenuButton();
    EXPECT_EQ(LabelText("HUD/YesNo/Question"), c.mainMenuQuestion);
}

// A missing value counts as English, but an unknown one such as "Klingon" gives the Turkish texts,
// because the rule asks whether the value is English.
INSTANTIATE_TEST_SUITE_P(
    Languages, UIEnvironmentLanguageTest,
    ::testing::Values(LanguageCase{"NothingStored", std::nullopt, "SOUND OFF", "SOUND ON",
                                   "Do you want to restart this game?", "Do you want to exit this game?"},
                      LanguageCase{"English", "LanguageEnglish", "SOUND OFF", "SOUND ON",
                                   "Do you want to restart this game?", "Do you want to exit this game?"},
                      LanguageCase{"Turkish", "LanguageTurkish", "SES KAPALI", "SES ACIK",
                                   "Bu leveli yeniden oynamak ister misin?",
                                   "Ana menuye gitmek istiyor musun?"},
                      LanguageCase{"ForeignValue", "Klingon", "SES KAPALI", "SES ACIK",
                                   "Bu leveli yeniden oynamak ister misin?",
                                   "Ana menuye gitmek istiyor musun?"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

// ---- Win and lose screen buttons ----

struct FrontierCase {
    const char* name;
    // The scene's place in the build list, from which the level number follows: place 7 is level
    // 3, place 19 is level 15.
    int buildIndex;
    std::optional<int> stored;
    // No value means that the key must still be missing afterwards, which differs from a stored 0.
    std::optional<int> expected;
};

class UIEnvironmentFrontierTest : public UIEnvironmentTest,
                                  public ::testing::WithParamInterface<FrontierCase> {};

TEST_P(UIEnvironmentFrontierTest, WinOkRaisesTheFrontierOnlyFromTheNewestLevel) {
    const FrontierCase& c = GetParam();
    // Twenty entries, places 0 to 19, so that level 15 sits at the very end of the list.
    std::vector<std::string> buildList(20, "Unused");
    // The same fixture scene plays every level; its place in the list alone decides which one it
    // is.
    buildList[static_cast<std::size_t>(c.buildIndex)] = kLevelScene;
    engine->GetSceneManager().SetBuildList(buildList);
    if (c.stored) {
        engine->GetPrefs().SetInt("LevelReached", *c.stored);
    }
    LoadLevel();
    // No full-screen advertisement is ready, so OK writes that line to the log and must still
    // leave the level.
    Ads().SetReadiness(std::nullopt, false);
    UI().CallWinScreen();
    Press("HUD/WinScreen/OK");

    const auto& ints = engine->GetPrefs().Ints();
    // Looked up in the map instead of with GetInt, whose default would hide the difference between
    // a missing key and a stored value.
    const auto found = ints.find("LevelReached");
    const std::optional<int> now = found == ints.end() ? std::nullopt : std::optional<int>(found->second);
    EXPECT_EQ(now, c.expected);
    EXPECT_EQ(LogCount("[LocalAds] Interstitial ad has not been cached."), 1);
    // The fixtures have no level selection, so the request to leave shows as a refusal in the log.
    EXPECT_TRUE(Logged("Scene \"LevelSelection\" does not exist"));
}

// Winning level N stores N + 1 if that is higher: place 7 is level 3 and gives 4, while a stored 5
// stays 5. Level 5 with 3 stored goes straight to 6. Level 15 has no successor and writes nothing,
// and neither does the tutorial at place 2.
INSTANTIATE_TEST_SUITE_P(
    Levels, UIEnvironmentFrontierTest,
    ::testing::Values(FrontierCase{"Level3NothingStored", 7, std::nullopt, 4},
                      FrontierCase{"Level3Reached3", 7, 3, 4}, FrontierCase{"Level3Reached5", 7, 5, 5},
                      FrontierCase{"Level5Reached3", 9, 3, 6}, FrontierCase{"Level14", 18, 14, 15},
                      FrontierCase{"Level15", 19, 15, 15},
                      FrontierCase{"Level15NothingStored", 19, std::nullopt, std::nullopt},
                      FrontierCase{"Tutorial", 2, std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<FrontierCase>& info) { return std::string(info.param.name); });

TEST_F(UIEnvironmentTest, WinOkDoesNothingUnlessTheWinScreenShows) {
    LoadLevel();
    // Called directly, since there is no button on show to touch. Without the win screen it must
    // store nothing, show no advertisement and stay in the level.
    UI().WinOkButton();
    Step();
    EXPECT_TRUE(engine->GetPrefs().Ints().empty());
    EXPECT_FALSE(Logged("[LocalAds] Interstitial ad has not been cached."));
    EXPECT_FALSE(Logged("Scene \"LevelSelection\" does not exist"));
}

TEST_F(UIEnvironmentTest, WinOkShowsAReadyFullScreenAdvertisementAndStillLeaves) {
    LoadLevel();
    Ads().SetReadiness(std::nullopt, true);
    UI().CallWinScreen();
    Press("HUD/WinScreen/OK");
    EXPECT_TRUE(Ads().InterstitialShown());
    EXPECT_TRUE(Logged("[LocalAds] Interstital advertising has been shown."));
    EXPECT_TRUE(Logged("Scene \"LevelSelection\" does not exist"));
}

TEST_F(UIEnvironmentTest, TheLoseScreensRestartReloadsTheLevelWithItsStartingCounts) {
    LoadLevel();
    UI().SetCoinText(-30);
    // The level starts with 10 health: nine losses bring it to 1 and the tenth starts the
    // countdown.
    for (int i = 0; i < 10; ++i) {
        UI().SetHealthText(1);
    }
    EXPECT_EQ(LabelText("HUD/TopBar/Health"), "1");
    // 80 frames are 1.6 seconds, just past the countdown.
    Step(80);
    ASSERT_TRUE(Shown("HUD/LoseScreen"));
    ASSERT_EQ(Speed(), 0);
    // The touch has to work although the time scale is 0.
    Press("HUD/LoseScreen/Restart");
    // The first load was LoadLevel's, the second is the restart.
    EXPECT_EQ(engine->GetSceneManager().LoadsCompleted(), 2);
    EXPECT_EQ(LabelText("HUD/TopBar/Coins"), "100");
    EXPECT_EQ(LabelText("HUD/TopBar/Health"), "10");
    EXPECT_FALSE(Shown("HUD/LoseScreen"));
    EXPECT_EQ(Speed(), 1);
    // Losing and restarting writes no progress.
    EXPECT_TRUE(engine->GetPrefs().Ints().empty());
}

// ---- Advertising ----

TEST_F(UIEnvironmentTest, WithNoBannerReadyTheAlignmentWaitsForTheNextShowing) {
    Load();
    Ads().SetReadiness(false, std::nullopt);
    UI().ShowSettingsMenu();
    EXPECT_EQ(LogCount("[LocalAds] Banner ad has not been cached."), 1);
    EXPECT_FALSE(Ads().BannerShown());
    EXPECT_FALSE(Ads().BannerAlignment().has_value());
    // Nothing was shown, so the alignment still counts as not set; the second opening, with a
    // banner ready, makes up for it.
    EXPECT_TRUE(Flag("isTimes"));
    UI().ResumeButton();

    Ads().SetReadiness(true, std::nullopt);
    UI().ShowSettingsMenu();
    EXPECT_TRUE(Ads().BannerShown());
    EXPECT_EQ(Ads().BannerAlignment(), 36);
    EXPECT_FALSE(Flag("isTimes"));
}

TEST_F(UIEnvironmentTest, TwoOpeningsSetTheAlignmentOnceAndShowTheBannerTwice) {
    Load();
    Ads().SetReadiness(true, std::nullopt);
    UI().ShowSettingsMenu();
    UI().ResumeButton();
    EXPECT_FALSE(Ads().BannerShown());
    UI().ShowSettingsMenu();
    EXPECT_TRUE(Ads().BannerShown());
    // The alignment is a one-time setting kept by the service, while the banner is shown anew at
    // each opening.
    EXPECT_EQ(LogCount("[LocalAds] banner alignment 36"), 1);
    EXPECT_EQ(LogCount("[LocalAds] Banner advertising has been shown."), 2);
}

TEST_F(UIEnvironmentTest, TheBannerIsHiddenInEveryFrameThePanelIsNotShown) {
    Load();
    Ads().SetReadiness(true, std::nullopt);
    UI().ShowSettingsMenu();
    Step(3);
    EXPECT_TRUE(Ads().BannerShown());
    // Hidden behind the display's back, without its closing method, so the banner can disappear
    // just through the check made in each frame.
    Find(*engine, "HUD/SettingsPanel").SetActive(false);
    Step();
    EXPECT_FALSE(Ads().BannerShown());
}

// An advertising service that records what the game asks of it and lets the test send its events.
class RecordingAds : public engine::AdService {
public:
    void SetLogging(bool enabled) override {
        calls.push_back(std::string("logging ") + (enabled ? "on" : "off"));
    }
    void SetUserConsent(bool consent) override {
        calls.push_back(std::string("consent ") + (consent ? "yes" : "no"));
    }
    void SetAgeRestrictedUser(bool restricted) override {
        calls.push_back(std::string("age restricted ") + (restricted ? "yes" : "no"));
    }
    void SetDoNotSell(bool doNotSell) override {
        calls.push_back(std::string("do not sell ") + (doNotSell ? "yes" : "no"));
    }
    void Initialize() override { calls.push_back("initialize"); }
    void SetBannerHandler(Handler handler) override {
        calls.push_back("banner handler");
        // Kept so that the test can call it later and play the part of the service sending an
        // event.
        banner = std::move(handler);
    }
    void SetInterstitialHandler(Handler handler) override {
        calls.push_back("interstitial handler");
        interstitial = std::move(handler);
    }
    // Nothing is ever ready, so the recorded calls hold just the configuration.
    bool IsBannerReady() const override { return false; }
    void SetBannerAlignment(int /*flags*/) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    // Made from the code alone, which lets the tests predict the log line for any number.
    std::string EventName(int eventCode) const override { return "EVENT_" + std::to_string(eventCode); }
    std::string LogTag() const override { return "[Rec]"; }

    // In the order of the calls, which is what the test of the start compares.
    std::vector<std::string> calls;
    Handler banner;
    Handler interstitial;
};

class UIEnvironmentAdHandlerTest : public UIEnvironmentTest {
protected:
    void SetUp() override {
        auto service = std::make_unique<RecordingAds>();
        // The engine takes ownership in the next step; this pointer stays usable as long as the
        // engine keeps the service.
        ads = service.get();
        engine->SetAdService(std::move(service));
        // After the service is installed: the display configures whichever service it finds when
        // it starts.
        Load();
    }
    // What one event writes, from the log lines added by it.
    std::vector<std::string> Send(const engine::AdService::Handler& handler, int code,
                                  const std::string& error) {
        // A position and not an iterator, because the handler appends lines and a growing vector
        // may move its contents. Lines added by the start stay out of the result.
        const std::size_t before = engine->GetLog().Lines().size();
        handler(code, error);
        const auto& lines = engine->GetLog().Lines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()};
    }
    RecordingAds* ads = nullptr;
};

TEST_F(UIEnvironmentAdHandlerTest, StartingConfiguresTheServiceInOrder) {
    // Compares the whole list, so an extra, missing or moved call fails. The privacy choices come
    // before initialize, the handlers after it.
    EXPECT_EQ(ads->calls,
              (std::vector<std::string>{"logging on", "consent yes", "age restricted no", "do not sell no",
                                        "initialize", "banner handler", "interstitial handler"}));
}

struct HandlerCase {
    const char* name;
    int code;
    std::string error;
    // The lines expected after the event line, without the tag; an empty list means that the event
    // line stands alone.
    std::vector<std::string> banner;
    std::vector<std::string> interstitial;
};

class UIEnvironmentAdHandlerLineTest : public UIEnvironmentAdHandlerTest,
                                       public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(UIEnvironmentAdHandlerLineTest, TheHandlersWriteTheirEventLines) {
    const HandlerCase& c = GetParam();
    const std::string event = "EVENT_" + std::to_string(c.code);
    // One log entry holding a line break, which is there even when the error text is empty: code 0
    // without text gives "[Rec] Banner ad event handler:EVENT_0" and then an empty second line.
    std::vector<std::string> banner{"[Rec] Banner ad event handler:" + event + "\n" + c.error};
    std::vector<std::string> interstitial{"[Rec] Interstitial ad event handler:" + event + "\n" + c.error};
    for (const std::string& line : c.banner) {
        banner.push_back("[Rec] " + line);
    }
    for (const std::string& line : c.interstitial) {
        interstitial.push_back("[Rec] " + line);
    }
    // Both handlers get the same event in turn; each must write its own wording and nothing for
    // the other.
    EXPECT_EQ(Send(ads->banner, c.code, c.error), banner);
    EXPECT_EQ(Send(ads->interstitial, c.code, c.error), interstitial);
}

// Code 5 repeats the error text in its second entry, with nothing after the colon when the text is
// empty. Code 0 ignores a text there, though the event line still carries it. Code 3 adds no
// second entry.
INSTANTIATE_TEST_SUITE_P(
    Events, UIEnvironmentAdHandlerLineTest,
    ::testing::Values(HandlerCase{"Closed",
                                  0,
                                  "",
                                  {"Banner advertising has been closed."},
                                  {"Interstital advertising has been closed."}},
                      HandlerCase{"Clicked",
                                  2,
                                  "",
                                  {"Banner advertising has been clicked."},
                                  {"Interstital advertising has been clicked."}},
                      HandlerCase{"Shown",
                                  4,
                                  "",
                                  {"Banner advertising has been shown."},
                                  {"Interstital advertising has been shown."}},
                      HandlerCase{"ShowFailedWithoutText",
                                  5,
                                  "",
                                  {"Banner advertising show failed, the error message:"},
                                  {"Interstital advertising show failed, the error message:"}},
                      HandlerCase{"ShowFailedWithText",
                                  5,
                                  "No fill",
                                  {"Banner advertising show failed, the error message:No fill"},
                                  {"Interstital advertising show failed, the error message:No fill"}},
                      HandlerCase{"LoadedWritesOnlyTheEventLine", 3, "", {}, {}},
                      HandlerCase{"ClosedWithText",
                                  0,
                                  "gone",
                                  {"Banner advertising has been closed."},
                                  {"Interstital advertising has been closed."}}),
    [](const ::testing::TestParamInfo<HandlerCase>& info) { return std::string(info.param.name); });

}  // namespace

// ---- The shipped head-up display ----

TEST(HudTemplateTest, EveryPartIsWiredAndTheSettingsPanelKeepsClearOfTheBanner) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    testsupport::LoadScene(*engine, {{"objects", {{{"template", "HUD"}, {"name", "HUD"}}}}});
    auto& ui = Get<game::UIEnvironment>(*engine, "HUD");
    for (const char* field : {"waveText", "healthText", "coinText", "stopButton", "x1Button", "x2Button",
                              "settingsBackGround", "soundButtonText", "yesNoBackGround", "questionText",
                              "winScreen", "loseScreen", "darknessEffect"}) {
        // A null field means that the template names no object for it, so the display would have
        // nothing to write to or to show.
        EXPECT_FALSE(Field(*engine, ui, field).is_null()) << field;
    }
    for (const char* hidden : {"HUD/TopBar/X2", "HUD/Darkness", "HUD/SettingsPanel", "HUD/YesNo",
                               "HUD/WinScreen", "HUD/LoseScreen", "HUD/WinScreen/ClosingMessage"}) {
        // Asks for the element's own switch, not the chain of parents: ClosingMessage lies inside
        // the hidden win screen and would otherwise pass even if it were switched on.
        EXPECT_FALSE(Find(*engine, hidden).ActiveSelf()) << hidden;
    }
    auto& language = Get<game::Language>(*engine, "HUD");
    // The lists must have exactly these lengths and no gaps, so a label dropped from the template
    // is noticed as well as one that is not wired.
    for (const auto& [list, count] :
         {std::pair{"settingsMenuTexts", 7U}, std::pair{"yesNoBackgroundTexts", 5U}}) {
        const json labels = Field(*engine, language, list);
        ASSERT_EQ(labels.size(), count) << list;
        for (const json& label : labels) {
            EXPECT_FALSE(label.is_null()) << list;
        }
    }

    testsupport::Step(*engine);
    engine::UISystem& layout = engine->GetUI();
    // Both are still hidden here; their places on the screen are needed all the same.
    const auto panel = layout.ScreenRect(Find(*engine, "HUD/SettingsPanel"));
    const auto dialog = layout.ScreenRect(Find(*engine, "HUD/YesNo"));
    ASSERT_TRUE(panel && dialog);
    // The release on the dialog's "No" brings the panel back; it must fall inside the panel.
    EXPECT_EQ(*panel, *dialog);
    // The banner's place in the bottom right corner, as screen y counts downwards.
    const engine::Rect banner{engine::Input::kReferenceWidth - engine::LocalAdService::kBannerWidth,
                              engine::Input::kReferenceHeight - engine::LocalAdService::kBannerHeight,
                              engine::LocalAdService::kBannerWidth, engine::LocalAdService::kBannerHeight};
    EXPECT_FALSE(panel->Overlaps(banner));

    // Whatever covers the level also covers the top bar: no pause or speed change behind a panel or an
    // end screen (it would set the stopped game going again).
    const auto pause = layout.ScreenRect(Find(*engine, "HUD/TopBar/Pause"));
    ASSERT_TRUE(pause);
    const engine::Vec2 pauseCentre{pause->x + pause->width / 2, pause->y + pause->height / 2};
    // Checks first that the button is found with nothing on top; otherwise the nulls below could
    // come from a wrong point.
    EXPECT_NE(layout.ButtonAt(pauseCentre), nullptr);
    for (const char* cover : {"HUD/Darkness", "HUD/WinScreen", "HUD/LoseScreen"}) {
        Find(*engine, cover).SetActive(true);
        EXPECT_EQ(layout.ButtonAt(pauseCentre), nullptr) << cover;
        // Switched off again, so that each cover is shown to block the button by itself.
        Find(*engine, cover).SetActive(false);
    }
}

// The tutorial's help panel: what each arrow press hides and shows, the four-second spawning windows
// that gate the start of waves while the pages are up, and the shipped tutorial scene played through.
#include "support/TestSupport.h"

#include "battle/Enemy.h"
#include "menus/HelpLevel.h"
#include "menus/HelpLevelAtackerSpawner.h"
#include "placement/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/LocalAdService.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testsupport::Field;
using testsupport::SetField;
using testsupport::Step;

// Half a second is exact in binary, so a frame count times kFrame can be compared with a whole
// number of seconds by plain equality: 8 * 0.5 is exactly 4.
constexpr float kFrame = 0.5F;

// HelpPanelScene() builds its objects from this list and Shown() looks through the same list, so
// an object left out here would neither exist in the scene nor be noticed when a press shows it.
const std::vector<std::string> kPanelObjects = {
    "TextBackground", "Text1",       "Text2",     "Text3",   "Text4",          "Text5",
    "Text6",          "Text7",       "Text8",     "Text9",   "HelperSelector", "ElectricDef",
    "FireDef",        "DeceleraDef", "TechnoDef", "ToxicDef"};

// The help panel's pages and demonstration objects, as bare objects, on top of the tutorial's waves.
json HelpPanelScene() {
    json objects = json::array();
    json help = {{"type", "HelpLevel"}};
    // Only the names whose field can't be worked out by rule stand here. A numbered page such as
    // "Text3" is missing on purpose and gets its field name below.
    const std::map<std::string, std::string> fields = {{"TextBackground", "textBackground"},
                                                       {"HelperSelector", "helperSelector"},
                                                       {"ElectricDef", "electricDef"},
                                                       {"FireDef", "fireDef"},
                                                       {"DeceleraDef", "deceleraDef"},
                                                       {"TechnoDef", "technoDef"},
                                                       {"ToxicDef", "toxicDef"}};
    for (const std::string& name : kPanelObjects) {
        // The background and the first page start active and the rest inactive, which is the state
        // the first press turns away from.
        objects.push_back({{"name", name}, {"active", name == "TextBackground" || name == "Text1"}});
        const auto field = fields.find(name);
        // Without a map entry the field is "text" plus what follows the fourth character, so
        // "Text3" fills text3. A new object whose name doesn't begin with "Text" needs a map
        // entry, or it would be wired to a meaningless field.
        help[field != fields.end() ? field->second : "text" + name.substr(4)] = name;
    }
    objects.push_back({{"name", "Help"}, {"components", json::array({help})}});
    return {{"objects", objects}};
}

class TutorialHelpPanel : public ::testing::Test {
protected:
    // The waves scene comes first because it brings the "Spawner" and "Cursor" objects, which the
    // panel's JSON does not contain. A failed assertion here keeps the test body from running.
    void SetUp() override {
        engine = testsupport::MakeEngine();
        ASSERT_TRUE(engine->GetSceneManager().LoadNow("TutorialWaves"));
        testsupport::LoadScene(*engine, HelpPanelScene());
    }

    game::HelpLevel& Help() { return testsupport::Get<game::HelpLevel>(*engine, "Help"); }
    game::HelpLevelAtackerSpawner& Spawner() {
        return testsupport::Get<game::HelpLevelAtackerSpawner>(*engine, "Spawner");
    }
    int CurrentWave() { return Field(*engine, Spawner(), "currentWave").get<int>(); }
    // This reads the panel's own flag, which a press sets at once. Whether the spawner is really
    // switched on is a separate question, answered by GetCanSpawnable() on the spawner.
    bool WindowOpen() { return Field(*engine, Help(), "canSpawnEnemy").get<bool>(); }
    // The result is the complete set of active panel objects, so comparing it with an expected set
    // also catches an object that should have been hidden and was not.
    std::set<std::string> Shown() {
        std::set<std::string> shown;
        for (const std::string& name : kPanelObjects) {
            if (testsupport::Find(*engine, name).ActiveSelf()) {
                shown.insert(name);
            }
        }
        return shown;
    }
    std::size_t EnemyCount() { return engine->GetScene().FindAll<game::Enemy>().size(); }
    // The enemy's whole game object is destroyed, not just its component. Tests step the engine
    // afterwards before they look at the wave number, since a new wave starts only as frames pass.
    void KillAll() {
        for (game::Enemy* enemy : engine->GetScene().FindAll<game::Enemy>()) {
            engine->GetScene().Destroy(&enemy->Object());
        }
    }
    // Frames, from now, in which the spawner was switched on.
    int FramesSpawnerOn(int frames) {
        int on = 0;
        for (int i = 0; i < frames; ++i) {
            Step(*engine, 1, kFrame);
            on += Spawner().GetCanSpawnable() ? 1 : 0;
        }
        return on;
    }

    std::unique_ptr<engine::Engine> engine;
};

TEST_F(TutorialHelpPanel, StartSwitchesTheSpawnerOffAndHoldsTapsBack) {
    // Ten seconds pass without a press, more than a whole window, so a first wave that started by
    // itself would show.
    Step(*engine, 20, kFrame);

    EXPECT_FALSE(Spawner().GetCanSpawnable());
    EXPECT_EQ(CurrentWave(), 0);
    EXPECT_TRUE(testsupport::Get<game::UIManager>(*engine, "Cursor").getHelpUIisActive());
    EXPECT_EQ(Shown(), (std::set<std::string>{"TextBackground", "Text1"}));
}

struct PressCase {
    int press;
    std::set<std::string> shown;
    bool opensWindow;
};

TEST_F(TutorialHelpPanel, EachPressTurnsToItsPage) {
    // The rows build on one another: the panel is never reset, so each row is the state after one
    // more press and the order must be kept. Presses 1, 2 and 4 open a window, press 9 hides
    // everything, and the last two rows show that further presses bring nothing back.
    const std::vector<PressCase> pages = {
        {1, {"TextBackground", "Text2", "ToxicDef"}, true},
        {2, {"TextBackground", "Text3", "FireDef", "DeceleraDef", "ElectricDef"}, true},
        {3, {"TextBackground", "Text4", "TechnoDef"}, false},
        {4, {"TextBackground", "Text5", "TechnoDef"}, true},
        {5, {"TextBackground", "Text6", "HelperSelector"}, false},
        {6, {"TextBackground", "Text7"}, false},
        {7, {"TextBackground", "Text8"}, false},
        {8, {"TextBackground", "Text9"}, false},
        {9, {}, false},
        {10, {}, false},
        {11, {}, false},
    };
    Step(*engine, 1, kFrame);
    for (const PressCase& page : pages) {
        // No frame runs between presses, so a window opened by one press would still be open at
        // the next. Clearing the flag first makes the check speak for this press alone; otherwise
        // press 3 would appear to open the window that press 2 left behind.
        SetField(*engine, Help(), "canSpawnEnemy", false);
        Help().NextButton();
        EXPECT_EQ(Shown(), page.shown) << "press " << page.press;
        EXPECT_EQ(WindowOpen(), page.opensWindow) << "press " << page.press;
    }
}

TEST_F(TutorialHelpPanel, TheNinthPressEndsThePagesForGood) {
    auto& placement = testsupport::Get<game::UIManager>(*engine, "Cursor");
    Step(*engine, 1, kFrame);
    // The presses follow each other without a frame, so the windows opened on the way have had no
    // game time in which to close when the ninth press ends the pages.
    for (int press = 0; press < 9; ++press) {
        Help().NextButton();
    }
    EXPECT_FALSE(Field(*engine, Help(), "isNeedToSpawnControl").get<bool>());
    EXPECT_TRUE(Spawner().GetCanSpawnable());
    EXPECT_FALSE(placement.getHelpUIisActive());

    // Later presses change nothing: no page comes back, no window opens, the spawner stays on.
    Help().NextButton();
    // Ten seconds are longer than a window. If a window from an earlier press could still run out
    // after the last page, it would switch the spawner off within this stretch.
    Step(*engine, 20, kFrame);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(Spawner().GetCanSpawnable());
    EXPECT_FALSE(placement.getHelpUIisActive());
}

TEST_F(TutorialHelpPanel, AWindowKeepsTheSpawnerOnForFourSecondsOfGameTime) {
    Step(*engine, 1, kFrame);
    Help().NextButton();

    // Eight of the twenty frames must have the spawner on, 8 * 0.5 = 4 seconds. The other twelve
    // are there to show that it goes off and stays off.
    EXPECT_EQ(FramesSpawnerOn(20) * kFrame, 4);
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(CurrentWave(), 1);
}

TEST_F(TutorialHelpPanel, APressDuringAWindowDoesNotLengthenIt) {
    Step(*engine, 1, kFrame);
    Help().NextButton();
    // Three frames, or 1.5 seconds, of the window are used up before the second press, which would
    // open a window of its own if none were running.
    const int before = FramesSpawnerOn(3);
    Help().NextButton();

    // The total must still be eight frames, three before the press and five after it. A press that
    // started the four seconds afresh would give 3 + 8 = 11 frames, or 5.5 seconds.
    EXPECT_EQ((before + FramesSpawnerOn(20)) * kFrame, 4);
}

TEST_F(TutorialHelpPanel, BetweenWindowsNoWaveStartsEvenWithTheSceneEmpty) {
    Step(*engine, 1, kFrame);
    Help().NextButton();  // page 2: a window
    // Five seconds outlast the window, so from here on the spawner is off and clearing the scene
    // must not bring a wave.
    Step(*engine, 10, kFrame);
    ASSERT_EQ(CurrentWave(), 1);
    KillAll();
    // Twenty seconds with no enemy left are ample time for a next wave, so the unchanged number
    // shows that the closed window holds it back, not enemies still standing.
    Step(*engine, 40, kFrame);
    EXPECT_EQ(CurrentWave(), 1);

    Help().NextButton();  // page 3: a window, and the scene is empty
    Step(*engine, 10, kFrame);
    ASSERT_EQ(CurrentWave(), 2);

    KillAll();
    Help().NextButton();  // page 4: none
    Step(*engine, 40, kFrame);
    EXPECT_EQ(CurrentWave(), 2);

    Help().NextButton();  // page 5: a window
    Step(*engine, 10, kFrame);
    ASSERT_EQ(CurrentWave(), 3);

    // Presses five to eight lead to pages 6 to 9. The loop stops before the ninth press because
    // that one switches the spawner on for good, and waves would then follow.
    for (int page = 6; page <= 9; ++page) {
        KillAll();
        Help().NextButton();
        Step(*engine, 40, kFrame);
        EXPECT_EQ(CurrentWave(), 3) << "page " << page;
    }
}

TEST_F(TutorialHelpPanel, AWaveStartedInAWindowSpawnsAllItsEnemiesAfterItCloses) {
    // Wave 6: six enemies two seconds apart, ten seconds in all.
    SetField(*engine, Spawner(), "currentWave", 5);
    // The wave number was set to 5 beforehand, so the window opened by the next press starts wave
    // 6, which takes longer to spawn than a window lasts.
    Step(*engine, 1, kFrame);
    Help().NextButton();
    Step(*engine, 10, kFrame);
    ASSERT_FALSE(Spawner().GetCanSpawnable());
    // After five seconds the window is closed and part of the wave is still to come. Without this
    // check a wave that had already finished would let the test pass without proving anything.
    ASSERT_LT(EnemyCount(), 6U);

    // Ten more seconds bring the total to fifteen, past the ten that the wave needs. The wave
    // number stays at 6 because the spawner is off and its enemies still stand.
    Step(*engine, 20, kFrame);
    EXPECT_EQ(EnemyCount(), 6U);
    EXPECT_EQ(CurrentWave(), 6);
}

TEST_F(TutorialHelpPanel, NineQuickPressesThenTheWavesComeFreely) {
    Step(*engine, 1, kFrame);
    for (int press = 0; press < 9; ++press) {
        Help().NextButton();
        // Nine frames of a sixtieth of a second make 0.15 seconds, so all the presses fall well
        // inside the four seconds of the first window.
        Step(*engine, 1, 1.0F / 60.0F);
    }
    EXPECT_EQ(CurrentWave(), 1);

    // Long after any window would have closed, each cleared wave is followed by the next.
    Step(*engine, 20, kFrame);
    for (int wave = 2; wave <= 4; ++wave) {
        KillAll();
        Step(*engine, 3, kFrame);
        EXPECT_EQ(CurrentWave(), wave);
        // Five more seconds go by before the next round clears the scene, so the wave gets time to
        // put out enemies instead of being cleared right at its start.
        Step(*engine, 10, kFrame);
    }
}

// The shipped tutorial scene, played as a player would.
class TutorialScene : public ::testing::Test {
protected:
    // The language has to be stored before the scene is loaded, because the pages take their texts
    // when the scene starts. An empty argument leaves the key unset. An assertion that fails here
    // only returns from Open(), so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    void Open(const std::string& language = "") {
        dataDir = testsupport::TempDir("tutorial-scene");
        engine = testsupport::MakeEngine(testsupport::ContentDir(), 1, dataDir);
        if (!language.empty()) {
            engine->GetPrefs().SetString("LanguageKey", language);
        }
        ASSERT_TRUE(engine->GetSceneManager().LoadNow("HelpLevel"));
        // The callback lets the UI driver run frames of this engine itself while it carries out a
        // press or tap.
        ui = std::make_unique<engine::UiActions>(*engine,
                                                 [this](float frameTime) { engine->Frame(frameTime); });
        Step(*engine, 1);
    }

    game::HelpLevel& Help() { return *engine->GetScene().FindFirst<game::HelpLevel>(); }
    game::HelpLevelAtackerSpawner& Spawner() {
        return *engine->GetScene().FindFirst<game::HelpLevelAtackerSpawner>();
    }
    int SpawnerInt(const std::string& name) { return Field(*engine, Spawner(), name).get<int>(); }
    // Exactly one button must be bound to the call, which also proves that the shipped scene wires
    // it up. The argument picks one among buttons that share a call, such as the level buttons.
    void Press(const std::string& call, const json* argument = nullptr) {
        const std::vector<engine::Button*> buttons = ui->ButtonsBoundTo(call, argument);
        ASSERT_EQ(buttons.size(), 1U) << call;
        ui->Press(*buttons[0]);
    }
    // Entry i is page i + 1. A page without an object or a Text component yields a null entry
    // instead of being skipped, so the numbering holds and the caller can report which page is
    // missing.
    std::vector<engine::Text*> Pages() {
        std::vector<engine::Text*> pages;
        for (const auto* page : {&Help().text1, &Help().text2, &Help().text3, &Help().text4, &Help().text5,
                                 &Help().text6, &Help().text7, &Help().text8, &Help().text9}) {
            pages.push_back(page->Get() != nullptr ? page->Get()->GetComponent<engine::Text>() : nullptr);
        }
        return pages;
    }

    // Members are destroyed in reverse order, so the UI driver goes before the engine it refers
    // to. The folder is remembered so that a test can open the saved values a second time.
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::UiActions> ui;
};

struct PageLanguageCase {
    const char* language;
    const char* font;
    int fontSize;
    const char* firstPageStart;
    const char* lastPageStart;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the struct; without it
// a failing case would be printed as raw bytes.
void PrintTo(const PageLanguageCase& row, std::ostream* out) {
    *out << "stored language \"" << row.language << "\"";
}

class TutorialPageLanguage : public TutorialScene, public ::testing::WithParamInterface<PageLanguageCase> {};

TEST_P(TutorialPageLanguage, PagesTakeTheFontSizeAndTextsOfTheLanguage) {
    const PageLanguageCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(row.language));

    const std::vector<engine::Text*> pages = Pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        ASSERT_NE(pages[i], nullptr) << "page " << i + 1;
        EXPECT_EQ(pages[i]->Font().value, row.font) << "page " << i + 1;
        EXPECT_EQ(pages[i]->FontSize(), row.fontSize) << "page " << i + 1;
    }
    // Searching backwards from position 0 can only match at the very start, so the result is 0
    // when the text begins with the prefix and npos otherwise.
    EXPECT_EQ(pages.front()->GetText().rfind(row.firstPageStart, 0), 0U) << pages.front()->GetText();
    EXPECT_EQ(pages.back()->GetText().rfind(row.lastPageStart, 0), 0U) << pages.back()->GetText();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TutorialPageLanguage,
                         ::testing::Values(PageLanguageCase{"", "DejaVuSans.ttf", 15, "Welcome to game.",
                                                            "I prepared a little game"},
                                           PageLanguageCase{"LanguageTurkish", "DejaVuSans-Bold.ttf", 18,
                                                            "Oyuna hos geldin.", "Isınman için"}),
                         [](const ::testing::TestParamInfo<PageLanguageCase>& info) {
                             // GoogleTest needs a unique name made of letters, digits or
                             // underscores, so the empty language can't be used as it is. Every
                             // other language becomes "Turkish", so a third row would need a name
                             // of its own here.
                             return info.param.language[0] == '\0' ? std::string("English")
                                                                   : std::string("Turkish");
                         });

TEST_F(TutorialScene, OpensOnTheFirstPageWithTheArrowTurningIt) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Step(*engine, 30);
    EXPECT_TRUE(Help().textBackground->ActiveSelf());
    EXPECT_TRUE(Help().text1->ActiveSelf());
    for (const auto* hidden : {&Help().text2, &Help().text9, &Help().helperSelector, &Help().electricDef,
                               &Help().fireDef, &Help().deceleraDef, &Help().technoDef, &Help().toxicDef}) {
        ASSERT_NE(hidden->Get(), nullptr);
        EXPECT_FALSE(hidden->Get()->ActiveSelf()) << hidden->Get()->Name();
    }
    EXPECT_EQ(SpawnerInt("currentWave"), 0);

    Press("HelpLevel.NextButton");
    EXPECT_FALSE(Help().text1->ActiveSelf());
    EXPECT_TRUE(Help().text2->ActiveSelf());
    EXPECT_TRUE(Help().toxicDef->ActiveSelf());
    // The press opens a window over an empty scene, so the first wave has already begun by the
    // time Press() returns.
    EXPECT_EQ(SpawnerInt("currentWave"), 1);
}

TEST_F(TutorialScene, TheLastArrowPressOpensNoBuildMenuButTheNextTapDoes) {
    ASSERT_NO_FATAL_FAILURE(Open());
    for (int press = 0; press < 9; ++press) {
        Press("HelpLevel.NextButton");
    }
    const engine::GameObject& buildMenu = testsupport::Find(*engine, "PlacementCursor/BuildMenu");
    // The ninth press lets taps through to the map again. That same press must not also count as a
    // tap on the map, which would open the build menu under the player's finger.
    EXPECT_FALSE(buildMenu.ActiveSelf());

    // Open ground beside the road, left of the pond.
    ASSERT_TRUE(ui->TapWorld({5.5F, 6.5F}));
    EXPECT_TRUE(buildMenu.ActiveSelf());
}

TEST_F(TutorialScene, WinningStoresCompletionAndLevelOneThenOpensDirectly) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // All the pages are clicked away first, so the spawner stays on and the waves depend only on
    // the scene being cleared.
    for (int press = 0; press < 9; ++press) {
        Press("HelpLevel.NextButton");
    }
    ASSERT_FALSE(Help().textBackground->ActiveSelf());
    // The loop below counts to ten by a fixed number, so the scene's own limit is checked before
    // relying on it.
    ASSERT_EQ(Field(*engine, Spawner(), "maxWave").get<int>(), 10);

    // Enemies are held where they appear, and each wave is cleared once all of it stands in the scene.
    const auto winShown = [this] { return engine->GetScene().FindObjectByName("WinScreen") != nullptr; };
    // A wave's sequence ends one interval after its last spawn; clearing it only then keeps it from
    // spawning into the next wave.
    int cleared = 0;
    // A negative value means that no clearing is planned; otherwise it is the game time at which
    // the present wave may be removed.
    double clearAt = -1;
    // At a quarter of a second each, 4000 frames are 1000 seconds of game time. The bound makes a
    // wave that never completes fail at the count below instead of running forever.
    for (int frame = 0; frame < 4000 && cleared < 10; ++frame) {
        Step(*engine, 1, 0.25F);
        ASSERT_FALSE(winShown()) << "after wave " << cleared;
        const std::vector<game::Enemy*> enemies = engine->GetScene().FindAll<game::Enemy>();
        // New enemies can appear in any frame, so their speed is zeroed in each one. Otherwise
        // they would walk on and the count below might never match the size of the wave.
        for (game::Enemy* enemy : enemies) {
            enemy->speed = 0;
        }
        const double now = engine->GetTime().GameTime();
        // A clearing is planned once per wave, when the number has moved on and the whole wave
        // stands. If the last enemy appeared at 20 seconds with a spawnTime of 2, the wave would
        // be removed at 22.
        if (clearAt < 0 && SpawnerInt("currentWave") == cleared + 1 &&
            static_cast<int>(enemies.size()) == SpawnerInt("numberOfEnemyPerWave")) {
            clearAt = now + Field(*engine, Spawner(), "spawnTime").get<float>();
        }
        if (clearAt >= 0 && now >= clearAt) {
            for (game::Enemy* enemy : enemies) {
                engine->GetScene().Destroy(&enemy->Object());
            }
            clearAt = -1;
            ++cleared;
        }
    }
    ASSERT_EQ(cleared, 10);
    Step(*engine, 3, 0.25F);

    EXPECT_TRUE(winShown());
    EXPECT_EQ(engine->GetTime().TimeScale(), 0);
    // A second store opened on the same folder sees only what has reached the disk, so this proves
    // that the win was saved and not merely held in memory.
    const engine::Prefs saved(dataDir, [](const std::string&) {});
    EXPECT_EQ(saved.GetString("HelpLevelState"), "HelpLevelIsComp");

    Press("UIEnvironment.WinOkButton");
    ASSERT_EQ(engine->GetSceneManager().ActiveSceneName(), "LevelSelection");
    // The won level's full-screen advertisement stands over the screen until the player closes it.
    auto& ads = dynamic_cast<engine::LocalAdService&>(engine->Ads());
    if (ads.InterstitialShown()) {
        const engine::Rect close = ads.InterstitialCloseButton();
        ui->Tap({close.x + close.width / 2, close.y + close.height / 2});
    }
    ASSERT_FALSE(ads.InterstitialShown());
    // Press() takes the argument by pointer, so the value needs a named variable that lives
    // through the call.
    const json levelOne = 1;
    Press("LevelSelector.SelectLevel", &levelOne);
    EXPECT_EQ(engine->GetSceneManager().ActiveSceneName(), "Level1");
}

}  // namespace

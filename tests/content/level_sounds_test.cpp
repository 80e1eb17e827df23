// The sounds of a level as shipped: every defender is heard when it is built and when it is sold, the
// base thuds whenever it loses health, the end screens play their tunes, and none of them, nor a button's
// click, is heard once the player has switched the sound off.
#include "support/TestSupport.h"

#include "level/UIEnvironment.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the shipped content in a real engine and judges sound in two ways: by the state of an audio
// source, and by how far the audio system's running count of one-shots rises around an action.
// Build sounds and the base alarm are checked on their sources, while sales, clicks and end
// screens are checked by the count. SetSoundState is a toggle, so each test depends on how often
// it has been called since the level loaded. Most checks need a frame stepped after the action
// before they read the result.
constexpr const char* kDefenders[] = {"FireDefender", "ElectricDefender", "ToxicDefender",
                                      "DeceleratorDefender", "TechnoDefender"};

class LevelSounds : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = testsupport::MakeEngine(testsupport::ContentDir());
        ASSERT_TRUE(engine_->GetSceneManager().LoadNow("Level1"));
        // The level gets two frames to start up before a test looks for its objects or changes the
        // sound state.
        testsupport::Step(*engine_, 2);
    }

    // Built away from the road and the enemies, so nothing but the sounds happens.
    engine::GameObject& Build(const std::string& name) {
        const engine::Template* defender = engine_->Content().GetTemplate(name);
        EXPECT_NE(defender, nullptr) << name;
        engine::GameObject& built = engine_->GetScene().Instantiate(*defender->Root(), {-40, -40, 0}, 0);
        // The new defender needs a frame to start, after which its build sound is playing or, with
        // the sound off, its sources are muted.
        testsupport::Step(*engine_);
        return built;
    }

    // Gives null both when the child is missing and when it has no audio source. Callers assert on
    // the result before they read the clip.
    static const engine::AudioSource* SoundOf(const engine::GameObject& defender, const std::string& child) {
        const engine::GameObject* holder = defender.FindChild(child);
        return holder != nullptr ? holder->GetComponent<engine::AudioSource>() : nullptr;
    }

    // Sold: the sale destroys the defender in play.
    int OneShotsWhenSold(engine::GameObject& defender) {
        // The sell source belongs to the defender and goes away with it, so its state cannot be
        // read after the sale. The count lives in the audio system and outlasts the object, and
        // the difference leaves out whatever was played earlier.
        const int before = engine_->GetAudio().OneShotsPlayed();
        engine_->GetScene().Destroy(&defender);
        testsupport::Step(*engine_);
        return engine_->GetAudio().OneShotsPlayed() - before;
    }

    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(LevelSounds, EachDefenderPlaysItsBuildSoundAndItsSellSound) {
    for (const char* name : kDefenders) {
        engine::GameObject& defender = Build(name);
        const engine::AudioSource* build = SoundOf(defender, "BuildSound");
        const engine::AudioSource* sell = SoundOf(defender, "SellSound");
        ASSERT_NE(build, nullptr) << name;
        ASSERT_NE(sell, nullptr) << name;
        EXPECT_EQ(build->clip.value, "build.wav") << name;
        EXPECT_TRUE(build->IsPlaying()) << name;
        EXPECT_FALSE(build->mute) << name;
        EXPECT_EQ(sell->clip.value, "sell.wav") << name;
        // The sale comes last because it destroys the defender, after which the reference and both
        // source pointers must not be used.
        EXPECT_EQ(OneShotsWhenSold(defender), 1) << name;
    }
}

TEST_F(LevelSounds, WithTheSoundSwitchedOffNeitherIsHeard) {
    auto* hud = engine_->GetScene().FindFirst<game::UIEnvironment>();
    ASSERT_NE(hud, nullptr);
    // The sound is switched off before anything is built, so the test shows that defenders created
    // later pick up the state too, not just sources that existed at the time of the switch.
    hud->SetSoundState();
    testsupport::Step(*engine_);
    for (const char* name : kDefenders) {
        engine::GameObject& defender = Build(name);
        const engine::AudioSource* build = SoundOf(defender, "BuildSound");
        ASSERT_NE(build, nullptr) << name;
        EXPECT_TRUE(build->mute) << name;
        EXPECT_EQ(OneShotsWhenSold(defender), 0) << name;
    }
}

TEST_F(LevelSounds, TheBaseThudsAtEveryLossOfHealthOnly) {
    auto* hud = engine_->GetScene().FindFirst<game::UIEnvironment>();
    ASSERT_NE(hud, nullptr);
    const engine::GameObject* holder = engine_->GetScene().FindObjectByName("BaseAlarm");
    ASSERT_NE(holder, nullptr);
    engine::AudioSource* alarm = holder->GetComponent<engine::AudioSource>();
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->clip.value, "base_hit.wav");
    EXPECT_FALSE(alarm->IsPlaying());

    // Changing the coins goes through the same head-up display but must leave the alarm silent,
    // which ties the thud to health alone.
    hud->SetCoinText(50);
    testsupport::Step(*engine_);
    EXPECT_FALSE(alarm->IsPlaying());

    // The argument is the amount lost, not the new health: 1 is a single hit here, and the lose
    // case further down passes 1000 to end the level.
    hud->SetHealthText(1);
    testsupport::Step(*engine_);
    EXPECT_TRUE(alarm->IsPlaying());
    // Stopping the source by hand and stepping five frames shows that the alarm is started once
    // per loss. If it were started on every frame after a hit, it would be playing again.
    alarm->Stop();
    testsupport::Step(*engine_, 5);
    EXPECT_FALSE(alarm->IsPlaying());

    hud->SetSoundState();
    hud->SetHealthText(1);
    testsupport::Step(*engine_);
    EXPECT_TRUE(alarm->mute);
}

TEST_F(LevelSounds, ButtonsClickOnlyWhileTheLevelsSoundIsOn) {
    auto* hud = engine_->GetScene().FindFirst<game::UIEnvironment>();
    ASSERT_NE(hud, nullptr);
    auto& pause = testsupport::Get<engine::Button>(*engine_, "HUD/TopBar/Pause");
    // The count is read straight after the press with no frame in between, so the click has to be
    // played within Click itself.
    const auto clicksOfAPress = [&] {
        const int before = engine_->GetAudio().OneShotsPlayed();
        pause.Click();
        return engine_->GetAudio().OneShotsPlayed() - before;
    };
    EXPECT_EQ(clicksOfAPress(), 1);
    hud->SetSoundState();
    EXPECT_EQ(clicksOfAPress(), 0);
    // The second toggle turns the sound back on, and the next press is counted again, so the
    // sequence is 1, 0, 1.
    hud->SetSoundState();
    EXPECT_EQ(clicksOfAPress(), 1);

    // Switched off in one level, the next scene clicks again.
    hud->SetSoundState();
    ASSERT_TRUE(engine_->GetSceneManager().LoadNow("MainMenu"));
    testsupport::Step(*engine_, 2);
    auto& levels = testsupport::Get<engine::Button>(*engine_, "Canvas/LevelSelectButton");
    // The count is taken after the menu has loaded and settled, so only the press can add to it.
    // The hud pointer belongs to the level that was just left and is not used from here on.
    const int before = engine_->GetAudio().OneShotsPlayed();
    levels.Click();
    EXPECT_EQ(engine_->GetAudio().OneShotsPlayed() - before, 1);
}

// The one-shots played in the frame in which the screen first shows, stepping until it does.
int OneShotsAsTheScreenAppears(engine::Engine& engine, const std::string& screen) {
    // The lookup by path has to find the screen while it is still hidden, since the loop waits for
    // that same object to become active.
    const engine::GameObject* shown = engine.GetScene().FindByPath(screen);
    EXPECT_NE(shown, nullptr) << screen;
    for (int frame = 0; frame < 600 && shown != nullptr; ++frame) {
        // Taken anew before each step, so the result covers only the frame in which the screen
        // appears. Sounds from earlier frames of the wait, such as a hit on the base, are not
        // counted.
        const int before = engine.GetAudio().OneShotsPlayed();
        testsupport::Step(engine);
        if (shown->ActiveInHierarchy()) {
            return engine.GetAudio().OneShotsPlayed() - before;
        }
    }
    ADD_FAILURE() << screen << " never showed";
    // No case expects a negative count, so a screen that never appears also fails the caller's
    // comparison.
    return -1;
}

// The two flags give four combinations. The expected count depends on soundOff alone: one tune
// with the sound on and none with it off, whether the level is won or lost.
struct JingleCase {
    const char* name;
    bool soundOff;
    bool lose;
    int oneShots;
};

class LevelJingles : public ::testing::TestWithParam<JingleCase> {};

TEST_P(LevelJingles, TheEndScreensPlayTheirTuneOnceThroughTheSilenceThatFollows) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    ASSERT_TRUE(engine->GetSceneManager().LoadNow("Level1"));
    testsupport::Step(*engine, 2);
    // The hidden screens stay quiet while the level starts.
    EXPECT_EQ(engine->GetAudio().OneShotsPlayed(), 0);
    auto* hud = engine->GetScene().FindFirst<game::UIEnvironment>();
    ASSERT_NE(hud, nullptr);
    if (GetParam().soundOff) {
        hud->SetSoundState();
        testsupport::Step(*engine);
    }
    if (GetParam().lose) {
        // A loss this large uses up the base's health at once. The lose screen may take several
        // frames to show, so the helper waits for it, while the win screen must be up after one
        // step.
        hud->SetHealthText(1000);
        EXPECT_EQ(OneShotsAsTheScreenAppears(*engine, "HUD/LoseScreen"), GetParam().oneShots);
    } else {
        // As the spawner ends a won level: the screen first, then every source silenced.
        const int before = engine->GetAudio().OneShotsPlayed();
        hud->CallWinScreen();
        hud->SetAudioMute(true);
        testsupport::Step(*engine);
        EXPECT_TRUE(testsupport::Find(*engine, "HUD/WinScreen").ActiveInHierarchy());
        EXPECT_EQ(engine->GetAudio().OneShotsPlayed() - before, GetParam().oneShots);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelJingles,
                         ::testing::Values(JingleCase{"Win", false, false, 1},
                                           JingleCase{"Lose", false, true, 1},
                                           JingleCase{"WinWithTheSoundOff", true, false, 0},
                                           JingleCase{"LoseWithTheSoundOff", true, true, 0}),
                         [](const ::testing::TestParamInfo<JingleCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so the case names are written without spaces and must stay
                             // unique.
                             return std::string(info.param.name);
                         });

}  // namespace

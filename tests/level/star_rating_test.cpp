// Earned stars on the shipped win screen: the rule in the head-up display's content, the stars shown and
// revealed with a chime each, the figures, the best stars stored per level, and the tutorial earning none.
#include "support/TestSupport.h"

#include "level/StarRating.h"
#include "level/UIEnvironment.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Listed in the order the stars fill: a win with N stars lights the first N entries. The tests
// index this array by star number, so its order has to match that.
constexpr const char* kStars[] = {"HUD/WinScreen/StarLeft", "HUD/WinScreen/StarMiddle",
                                  "HUD/WinScreen/StarRight"};

struct RuleCase {
    int healthLeft;
    int startingHealth;
    int stars;
};

class StarRule : public ::testing::TestWithParam<RuleCase> {};

// The shipped thresholds: three stars from 90% of the starting health, two from half, one for any win.
TEST_P(StarRule, TheShippedThresholdsGiveTheStarsOfTheHealthLeft) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    ASSERT_TRUE(engine->GetSceneManager().LoadNow("Level1"));
    // The two fractions come from the component in the loaded scene, so a threshold changed in the
    // content shows up here. The reference points into the engine's scene and is used only while
    // that engine lives.
    const auto& rating = testsupport::Get<game::StarRating>(*engine, "HUD/WinScreen");
    EXPECT_EQ(game::StarRating::StarsFor(GetParam().healthLeft, GetParam().startingHealth,
                                         rating.twoStarFraction, rating.threeStarFraction),
              GetParam().stars);
}

// The cases sit on both sides of each threshold: 18 of 20 is exactly 90% and gives three stars, 17
// is 85% and gives two; 10 is exactly half and gives two, 9 is 45% and gives one. A starting
// health of 0 still has to give one star.
INSTANTIATE_TEST_SUITE_P(Health, StarRule,
                         ::testing::Values(RuleCase{20, 20, 3}, RuleCase{18, 20, 3}, RuleCase{17, 20, 2},
                                           RuleCase{10, 20, 2}, RuleCase{9, 20, 1}, RuleCase{1, 20, 1},
                                           RuleCase{9, 10, 3}, RuleCase{5, 10, 2}, RuleCase{4, 10, 1},
                                           RuleCase{1, 1, 3}, RuleCase{1, 0, 1}),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             // Gives names such as Left18Of20. GoogleTest accepts only letters,
                             // digits and underscores here and wants each name once, so a pair
                             // must not be repeated.
                             return "Left" + std::to_string(info.param.healthLeft) + "Of" +
                                    std::to_string(info.param.startingHealth);
                         });

// Fractions of a second are cut, not rounded (59.9 reads 0:59), seconds keep two digits, minutes
// run on past the hour, and a negative time reads as zero.
TEST(StarRatingClock, GameTimeReadsAsMinutesAndSeconds) {
    EXPECT_EQ(game::StarRating::ClockText(0), "0:00");
    EXPECT_EQ(game::StarRating::ClockText(59.9F), "0:59");
    EXPECT_EQ(game::StarRating::ClockText(65), "1:05");
    EXPECT_EQ(game::StarRating::ClockText(3600), "60:00");
    EXPECT_EQ(game::StarRating::ClockText(-3), "0:00");
}

class WinScreenStars : public ::testing::Test {
protected:
    // Returns void because the fatal assertions inside need it. Values meant to look like an
    // earlier run's must be saved in data_ before this call.
    void Open(const std::string& scene) {
        engine_ = testsupport::MakeEngine(testsupport::ContentDir(), 1, data_);
        ASSERT_TRUE(engine_->GetSceneManager().LoadNow(scene));
        testsupport::Step(*engine_, 2);
        hud_ = engine_->GetScene().FindFirst<game::UIEnvironment>();
        ASSERT_NE(hud_, nullptr);
    }

    // As the spawner ends a won level: the screen, then silence and a stopped game.
    void Win() {
        hud_->CallWinScreen();
        // The mute is not the player's sound switch: chimes started after it still count as
        // one-shots played.
        hud_->SetAudioMute(true);
        // From here steps add no game time, so the stars' reveal has to advance without it.
        engine_->GetTime().SetTimeScale(0);
    }

    std::vector<std::string> Sprites() {
        std::vector<std::string> sprites;
        for (const char* star : kStars) {
            sprites.push_back(testsupport::Get<engine::Image>(*engine_, star).sprite.Name());
        }
        return sprites;
    }

    std::string Figure(const std::string& name) {
        return testsupport::Get<engine::Text>(*engine_, "HUD/WinScreen/Figures/" + name + "/Value").GetText();
    }

    std::filesystem::path data_ = testsupport::TempDir("stars");
    std::unique_ptr<engine::Engine> engine_;
    // Not owned: it points into the current scene of engine_ and is null until Open has found it.
    game::UIEnvironment* hud_ = nullptr;
};

// In each case storedAfter is the larger of storedBefore and earned.
struct StoredCase {
    const char* name;
    int storedBefore;  // 0: no key
    int healthLost;    // of Level1's 20
    int earned;
    int storedAfter;
};

// The fixture already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class WinScreenStored : public WinScreenStars, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(WinScreenStored, ShowsTheEarnedStarsAndKeepsTheBestOnDisk) {
    // With 0 nothing is written, so a first win meets a missing key and not a stored zero.
    if (GetParam().storedBefore > 0) {
        engine::Prefs earlier(data_, [](const std::string& /*line*/) {});
        earlier.SetInt("LevelStars1", GetParam().storedBefore);
        ASSERT_TRUE(earlier.Save());
    }
    Open("Level1");
    // Takes the health lost, not the health left: 5 leaves 15 of 20.
    hud_->SetHealthText(GetParam().healthLost);
    Win();
    testsupport::Step(*engine_);

    // Two earned stars expect star, star, star_empty.
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) {
        expected.emplace_back(i < GetParam().earned ? "star.png" : "star_empty.png");
    }
    EXPECT_EQ(Sprites(), expected);
    EXPECT_EQ(Figure("Health"), std::to_string(20 - GetParam().healthLost) + "/20");
    EXPECT_EQ(engine_->GetPrefs().GetInt("LevelStars1"), GetParam().storedAfter);
    // Durable at once, before the OK button is pressed.
    engine::Prefs reread(data_, [](const std::string& /*line*/) {});
    EXPECT_EQ(reread.GetInt("LevelStars1"), GetParam().storedAfter);
}

// Losing 11 leaves 9 of 20, or 45%, which earns one star; a stored 3 must survive that.
INSTANTIATE_TEST_SUITE_P(Level1, WinScreenStored,
                         ::testing::Values(StoredCase{"FullHealthFirstWin", 0, 0, 3, 3},
                                           StoredCase{"TwoStarsFirstWin", 0, 5, 2, 2},
                                           StoredCase{"OneStarFirstWin", 0, 11, 1, 1},
                                           StoredCase{"BetterWinRaisesTheBest", 1, 2, 3, 3},
                                           StoredCase{"WorseWinKeepsTheBest", 3, 11, 1, 3}),
                         [](const ::testing::TestParamInfo<StoredCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WinScreenStars, TheStarsPopInOneAfterAnotherWithAChimeEachWhileTheGameStandsStill) {
    Open("Level1");
    hud_->SetHealthText(5);  // 15 of 20: two stars
    // Read before Win so that the win tune falls inside the difference and earlier sounds do not.
    const int before = engine_->GetAudio().OneShotsPlayed();
    Win();
    testsupport::Step(*engine_);
    const auto scaleOf = [this](int star) {
        return testsupport::Find(*engine_, kStars[star]).LocalScale().x;
    };
    EXPECT_EQ(scaleOf(0), 0.0F) << "the screen's tune comes first";
    testsupport::StepSeconds(*engine_, 3);
    for (int star = 0; star < 3; ++star) {
        EXPECT_FLOAT_EQ(scaleOf(star), 1.0F) << star;
    }
    // The win tune and one chime per earned star, not for the empty one.
    EXPECT_EQ(engine_->GetAudio().OneShotsPlayed() - before, 1 + 2);
}

TEST_F(WinScreenStars, WithTheSoundSwitchedOffTheStarsAppearSilently) {
    Open("Level1");
    // This call flips the switch, and a freshly opened level starts with sound on, so one call
    // turns it off.
    hud_->SetSoundState();
    testsupport::Step(*engine_);
    const int before = engine_->GetAudio().OneShotsPlayed();
    Win();
    testsupport::StepSeconds(*engine_, 3);
    EXPECT_EQ(engine_->GetAudio().OneShotsPlayed() - before, 0);
    // The last star is revealed last, so its full size shows that the whole reveal ran without
    // sound.
    EXPECT_FLOAT_EQ(testsupport::Find(*engine_, kStars[2]).LocalScale().x, 1.0F);
}

TEST_F(WinScreenStars, TheFiguresCountKillsAndGameTimeOnly) {
    Open("Level1");
    // Ten seconds at double speed are twenty of game time; a paused second adds nothing.
    engine_->GetTime().SetTimeScale(2);
    testsupport::StepSeconds(*engine_, 10);
    engine_->GetTime().SetTimeScale(0);
    testsupport::StepSeconds(*engine_, 1);
    Win();
    testsupport::Step(*engine_);
    const std::string time = Figure("Time");
    // The time is cut to whole seconds, so a sum of frame times just under 20 reads 0:19.
    EXPECT_TRUE(time == "0:20" || time == "0:19") << time;
    EXPECT_EQ(Figure("Kills"), "0");
}

TEST_F(WinScreenStars, TheTutorialShowsItsFiguresButEarnsAndStoresNoStars) {
    Open("HelpLevel");
    Win();
    // Waits as long as a full reveal is given elsewhere, so a star appearing late would be caught
    // too.
    testsupport::StepSeconds(*engine_, 3);
    for (const char* star : kStars) {
        EXPECT_FALSE(testsupport::Find(*engine_, star).ActiveInHierarchy()) << star;
    }
    EXPECT_EQ(testsupport::Get<game::StarRating>(*engine_, "HUD/WinScreen").EarnedStars(), 0);
    const engine::Prefs reread(data_, [](const std::string& /*line*/) {});
    for (int level = 0; level <= 15; ++level) {
        // The default of -1 tells a missing key from a stored 0, so even writing zero stars for
        // the tutorial would fail.
        EXPECT_EQ(reread.GetInt(game::StarRating::PrefsKeyOf(level), -1), -1) << level;
    }
    EXPECT_NE(Figure("Health"), "0");
}

}  // namespace

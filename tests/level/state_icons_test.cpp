// The level's switches read without colour: the pause button's symbol follows the pause state (its colour
// still changes as before) and the sound switch's speaker follows the sound state.
#include "support/TestSupport.h"

#include "level/UIEnvironment.h"
#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StateIconsOfALevel : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = testsupport::MakeEngine(testsupport::ContentDir());
        ASSERT_TRUE(engine_->GetSceneManager().LoadNow("Level1"));
        testsupport::Step(*engine_, 2);
        hud_ = engine_->GetScene().FindFirst<game::UIEnvironment>();
        ASSERT_NE(hud_, nullptr);
    }

    const engine::Image& Pause() { return testsupport::Get<engine::Image>(*engine_, "HUD/TopBar/Pause"); }
    std::string SoundIcon() {
        return testsupport::Get<engine::Image>(*engine_, "HUD/SettingsPanel/Sound/Icon").sprite.Name();
    }

    std::unique_ptr<engine::Engine> engine_;
    game::UIEnvironment* hud_ = nullptr;
};

TEST_F(StateIconsOfALevel, ThePauseButtonShowsPlayWhilePausedAndPauseOtherwise) {
    EXPECT_EQ(Pause().sprite.Name(), "icon_pause.png");
    hud_->StopGame();
    testsupport::Step(*engine_);
    EXPECT_EQ(Pause().sprite.Name(), "icon_play.png");
    EXPECT_EQ(Pause().GetColour(), engine::Color::FromBytes(255, 29, 0, 255));
    hud_->StopGame();
    testsupport::Step(*engine_);
    EXPECT_EQ(Pause().sprite.Name(), "icon_pause.png");
    EXPECT_EQ(Pause().GetColour(), engine::Color::FromBytes(255, 255, 255, 255));
}

TEST_F(StateIconsOfALevel, TheSettingsPanelKeepsThePauseSymbolOfAGameNotPausedByThePlayer) {
    // The panel stops the game too, but only the pause button pauses it.
    hud_->ShowSettingsMenu();
    testsupport::Step(*engine_);
    EXPECT_EQ(Pause().sprite.Name(), "icon_pause.png");
}

TEST_F(StateIconsOfALevel, TheSoundSwitchShowsItsSpeakerBesideItsLabel) {
    hud_->ShowSettingsMenu();
    testsupport::Step(*engine_);
    EXPECT_EQ(SoundIcon(), "icon_sound_on.png");
    hud_->SetSoundState();
    testsupport::Step(*engine_);
    EXPECT_EQ(SoundIcon(), "icon_sound_off.png");
    hud_->SetSoundState();
    testsupport::Step(*engine_);
    EXPECT_EQ(SoundIcon(), "icon_sound_on.png");
}

}  // namespace

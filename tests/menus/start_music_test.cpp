// The menu music: one music object across the menu screens, the oldest one kept, none in the levels, and
// the game back at normal speed whenever a music object is created.
#include "support/TestSupport.h"

#include "menus/MenusTestSupport.h"
#include "menus/StartMusic.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::StartMusic;

// Music objects in the scene, shown or not.
std::vector<engine::GameObject*> MusicObjects(engine::Engine& engine) {
    // The result is a snapshot of raw pointers in the order AllObjects gives them. The tests call
    // this again after a load or a step instead of keeping an old list, whose objects may be gone.
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* object : engine.GetScene().AllObjects()) {
        if (object->GetComponent<StartMusic>() != nullptr) {
            found.push_back(object);
        }
    }
    return found;
}

TEST(StartMusic, PutsTheGameBackAtNormalSpeedAsSoonAsItIsCreated) {
    auto engine = testsupport::MakeEngine();
    // The clock is stopped before the load, so the 1 read below shows that loading changed it. No
    // step is taken in between, which is what pins the change to creation.
    engine->GetTime().SetTimeScale(0);
    testsupport::LoadScene(*engine, nlohmann::json::parse(R"({
      "objects": [{"name": "MenuMusic", "components": [{"type": "StartMusic"}]}]
    })"));
    EXPECT_EQ(engine->GetTime().TimeScale(), 1) << "before any frame has run";
}

TEST(StartMusic, TwoInOneSceneLeaveTheFirst) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(*engine, nlohmann::json::parse(R"({
      "objects": [{"name": "First", "components": [{"type": "StartMusic"}]},
                  {"name": "Second", "components": [{"type": "StartMusic"}]}]
    })"));
    // The count is taken after a step, so the surplus object has had a frame in which to go.
    testsupport::Step(*engine);
    const auto music = MusicObjects(*engine);
    // Fatal on failure, because front() on an empty vector is undefined.
    ASSERT_EQ(music.size(), 1U);
    EXPECT_EQ(music.front()->Name(), "First");
}

TEST(StartMusic, TheCarriedOverObjectSurvivesLoadsAndAMenusOwnIsRemoved) {
    auto engine = testsupport::MakeEngine();
    menustest::Open(*engine, "MenusMusicScreen");
    // Held across both loads. It stays true only while this very object lives, and the last check
    // compares addresses, so a new object with the same name would not pass.
    const engine::Ref<engine::GameObject> first = &testsupport::Find(*engine, "MenuMusic");

    // A screen with no music of its own keeps the one carried over.
    menustest::Open(*engine, "MenusPausedLevel");
    EXPECT_TRUE(first);
    EXPECT_EQ(MusicObjects(*engine).size(), 1U);

    // A screen that brings its own ends with the old one only.
    menustest::Open(*engine, "MenusMusicScreen");
    // The second screen adds a music object of its own, so a step comes before the count here,
    // unlike after the load above.
    testsupport::Step(*engine);
    const auto music = MusicObjects(*engine);
    ASSERT_EQ(music.size(), 1U);
    EXPECT_EQ(music.front(), first.Get());
}

TEST(StartMusicShipped, MainMenuToLevelSelectionAndBackPlaysOneMusicThroughout) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    menustest::Open(*engine, "MainMenu");
    const auto atStart = MusicObjects(*engine);
    ASSERT_EQ(atStart.size(), 1U);
    const engine::Ref<engine::GameObject> music = atStart.front();
    ASSERT_TRUE(music->GetComponent<engine::AudioSource>()->IsPlaying());

    // Counts playing sources, not objects, so a duplicate that still exists is tolerated as long
    // as it is silent. The object list is fetched anew on each call.
    const auto playingMusic = [&] {
        int playing = 0;
        for (engine::GameObject* object : MusicObjects(*engine)) {
            const auto* source = object->GetComponent<engine::AudioSource>();
            // The conditional covers the whole && expression: an object without a source adds 0,
            // and the null test runs before IsPlaying.
            playing += source != nullptr && source->IsPlaying() ? 1 : 0;
        }
        return playing;
    };

    menustest::Press(*engine, "Canvas/LevelSelectButton");
    ASSERT_EQ(engine->GetSceneManager().ActiveSceneName(), "LevelSelection");
    // Checked before the step below, while the new screen's own object may still exist; after the
    // step only one object may be left.
    EXPECT_EQ(playingMusic(), 1) << "the new screen's music never starts beside the old one";
    testsupport::Step(*engine);
    EXPECT_EQ(MusicObjects(*engine).size(), 1U);

    menustest::Press(*engine, "Canvas/BackButton");
    ASSERT_EQ(engine->GetSceneManager().ActiveSceneName(), "MainMenu");
    testsupport::Step(*engine);
    ASSERT_EQ(MusicObjects(*engine).size(), 1U);
    EXPECT_EQ(MusicObjects(*engine).front(), music.Get()) << "the music never restarts between menus";
    EXPECT_EQ(playingMusic(), 1);
}

TEST(StartMusicShipped, EnteringALevelEndsTheMusic) {
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    // Stored before the first screen opens, so each screen visited below can read it.
    engine->GetPrefs().SetString("HelpLevelState", "HelpLevelIsComp");
    menustest::Open(*engine, "MainMenu");
    menustest::Press(*engine, "Canvas/LevelSelectButton");
    testsupport::Step(*engine);
    // There must be music at this point, or finding none in the level would prove nothing.
    ASSERT_EQ(MusicObjects(*engine).size(), 1U);

    menustest::Press(*engine, "Canvas/Panel/LevelButton1");
    testsupport::Step(*engine);
    EXPECT_TRUE(MusicObjects(*engine).empty());
}

}  // namespace

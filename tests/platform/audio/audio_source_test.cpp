// The sound source's lifecycle: playing on enable when asked to, stopping on disable, never playing
// without a clip, and keeping its mute flag.
#include "TestWav.h"
#include "support/TestSupport.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using testsupport::Step;

class AudioSourceTest : public testing::Test {
protected:
    // The sound is written before the engine is made over the folder. With the default shape it
    // has 4000 frames at 8000 per second, so it lasts half a second; tests that need a longer
    // sound set "loop".
    void SetUp() override {
        const auto content = testsupport::TempDir("audio-content");
        testwav::WriteWav(content / "sounds" / "beep.wav");
        engine_ = testsupport::MakeEngine(content);
    }

    // Puts one source on an object named "Speaker". With active false the object starts switched
    // off, so a test can choose the moment it is enabled.
    engine::AudioSource& Load(const json& fields, bool active = true) {
        json component = fields;
        component["type"] = "AudioSource";
        testsupport::LoadScene(
            *engine_,
            {{"objects", {{{"name", "Speaker"}, {"active", active}, {"components", {component}}}}}});
        return *testsupport::Find(*engine_, "Speaker").GetComponent<engine::AudioSource>();
    }

    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(AudioSourceTest, PlaysWhenEnabledOnlyWithPlayOnAwakeAndAClip) {
    struct Case {
        json fields;
        bool playing;
    };
    const std::vector<Case> cases = {
        {{{"clip", "beep.wav"}}, true},  // playOnAwake is on by default
        {{{"clip", "beep.wav"}, {"playOnAwake", false}}, false},
        {{{"playOnAwake", true}}, false},
        {{{"clip", "beep.wav"}, {"enabled", false}}, false},
    };
    for (const Case& c : cases) {
        // A fresh engine over the same folder for each case, so no speaker or playing sound is
        // left from the one before. The new engine is built before the assignment destroys the old
        // one, whose config supplies the path.
        engine_ = testsupport::MakeEngine(engine_->Config().contentDir);
        engine::AudioSource& source = Load(c.fields);
        // Checked before any frame has run: playing starts with the load itself, not with the
        // first update. The second check shows that a frame changes neither outcome.
        EXPECT_EQ(source.IsPlaying(), c.playing) << c.fields.dump();
        Step(*engine_);
        EXPECT_EQ(source.IsPlaying(), c.playing) << c.fields.dump();
    }
}

TEST_F(AudioSourceTest, ActivatingPlaysAndDisablingStops) {
    // Looping rules out the clip simply running out, so each stop below comes from the switch just
    // made. No frame is stepped in between: every change has to take effect at once.
    engine::AudioSource& source = Load({{"clip", "beep.wav"}, {"loop", true}}, false);
    EXPECT_FALSE(source.IsPlaying());

    testsupport::Find(*engine_, "Speaker").SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    // The component itself is still enabled here; switching off its object is enough to stop it.
    testsupport::Find(*engine_, "Speaker").SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipItNeverPlays) {
    engine::AudioSource& source = Load({{"playOnAwake", false}, {"loop", true}});
    // Calls "Play" through the type registry, the way content reaches an operation by name. The
    // null passed to invoke stands for no argument.
    const engine::OperationInfo* play = engine_->Types().Find(source.Kind())->FindOperation("Play");
    ASSERT_NE(play, nullptr);
    play->invoke(source, nullptr);
    EXPECT_FALSE(source.IsPlaying());
    Step(*engine_, 3);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(testsupport::Field(*engine_, source, "playing"), false);
}

TEST_F(AudioSourceTest, MutingKeepsTheFlagAndTheSoundGoingOn) {
    engine::AudioSource& source = Load({{"clip", "beep.wav"}, {"loop", true}});
    // Muting silences the source without stopping it, so after several frames it must still report
    // that it is playing.
    source.SetMute(true);
    Step(*engine_, 5);
    EXPECT_TRUE(source.GetMute());
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(testsupport::Field(*engine_, source, "mute"), true);

    // Writes through the reflected field and reads back through the getter, so both have to reach
    // the same flag.
    testsupport::SetField(*engine_, source, "mute", false);
    Step(*engine_);
    EXPECT_FALSE(source.GetMute());
}

}  // namespace

namespace {

TEST_F(AudioSourceTest, PlaysOnceMoreWhenDestroyedInPlayButNotWhenASceneLoadClearsIt) {
    struct Case {
        json fields;
        bool viaSceneLoad;
        int oneShots;
    };
    // The first case is the one that sounds; each of the others changes one thing about it: muted,
    // playOnDestroy left out, or removed by a scene load. playOnAwake is off throughout, so
    // ordinary playback stays out of the picture.
    const std::vector<Case> cases = {
        {{{"clip", "beep.wav"}, {"playOnAwake", false}, {"playOnDestroy", true}}, false, 1},
        {{{"clip", "beep.wav"}, {"playOnAwake", false}, {"playOnDestroy", true}, {"mute", true}}, false, 0},
        {{{"clip", "beep.wav"}, {"playOnAwake", false}}, false, 0},
        {{{"clip", "beep.wav"}, {"playOnAwake", false}, {"playOnDestroy", true}}, true, 0},
    };
    for (const Case& c : cases) {
        // The count of one-shots belongs to the engine's audio, so a new engine starts each case
        // from zero.
        engine_ = testsupport::MakeEngine(engine_->Config().contentDir);
        Load(c.fields);
        Step(*engine_);
        if (c.viaSceneLoad) {
            engine_->GetScene().ClearForLoad();
        } else {
            engine_->GetScene().Destroy(&testsupport::Find(*engine_, "Speaker"));
            Step(*engine_);
        }
        EXPECT_EQ(engine_->GetAudio().OneShotsPlayed(), c.oneShots) << c.fields.dump();
    }
}

TEST_F(AudioSourceTest, ACopyKeepsEveryAuthoredFieldAndPlaysWhenDestroyed) {
    // A spawned copy used to lose playOnDestroy, so enemies made no sound when they died.
    engine::AudioSource& source = Load({{"clip", "beep.wav"},
                                        {"loop", true},
                                        {"volume", 0.5},
                                        {"playOnAwake", false},
                                        {"playOnDestroy", true},
                                        {"enabled", false}});
    engine::GameObject& copy = engine_->GetScene().Instantiate(source.Object(), {}, 0);
    engine::AudioSource& copied = *copy.GetComponent<engine::AudioSource>();
    // Walks the registered fields instead of a fixed list, so an authored field added to the type
    // later is compared without touching this test.
    for (const engine::FieldInfo& field : engine_->Types().Find<engine::AudioSource>()->fields) {
        if (field.authored) {
            EXPECT_EQ(testsupport::Field(*engine_, copied, field.name),
                      testsupport::Field(*engine_, source, field.name))
                << field.name;
        }
    }
    // The copy took over "enabled" as false, so it is switched on before it is destroyed. With
    // playOnAwake off this starts no sound, and the original stays in the scene, so the single
    // one-shot comes from the copy's destruction.
    copied.SetEnabled(true);
    engine_->GetScene().Destroy(&copy);
    Step(*engine_);
    EXPECT_EQ(engine_->GetAudio().OneShotsPlayed(), 1);
}

}  // namespace

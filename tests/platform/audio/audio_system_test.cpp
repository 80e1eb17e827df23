// The audio system: clip lengths from WAV headers, sources that end with their clip when there is no
// device, and what a device backend is asked to do.
#include "TestWav.h"
#include "support/TestSupport.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace {

using nlohmann::json;
using testsupport::Step;

// Remembers what it was asked; a test ends a voice by clearing its playing flag.
class RecordingBackend : public engine::AudioBackend {
public:
    struct Voice {
        std::filesystem::path clip;
        bool loop = false;
        float volume = 0;
        bool playing = true;
    };

    // The handle is the new voice's index in the vector, so the first call returns 0 and the
    // second 1. Entries stay in place after a voice ends, which keeps older handles valid.
    int Play(const std::filesystem::path& clip, bool loop, float volume) override {
        voices.push_back({clip, loop, volume, true});
        return static_cast<int>(voices.size()) - 1;
    }
    // An unknown handle throws from at() and fails the test; a negative one becomes a huge index
    // in the cast and throws as well.
    void Stop(int voice) override { voices.at(static_cast<std::size_t>(voice)).playing = false; }
    void SetVolume(int voice, float volume) override {
        voices.at(static_cast<std::size_t>(voice)).volume = volume;
    }
    bool IsPlaying(int voice) const override { return voices.at(static_cast<std::size_t>(voice)).playing; }

    // Ended voices remain here, so the size counts the Play calls a test has caused, not the
    // sounds still going.
    std::vector<Voice> voices;
};

class AudioSystemTest : public testing::Test {
protected:
    void SetUp() override {
        content_ = testsupport::TempDir("audio-content");
        testwav::WriteWav(content_ / "sounds" / "beep.wav");  // 0.5 s
        // WriteWav has just created the sounds directory; a plain ofstream would not create it,
        // and the file would silently be absent. The temporary stream closes at the end of the
        // statement, before the engine is made.
        std::ofstream(content_ / "sounds" / "broken.wav") << "not a sound";
        engine_ = testsupport::MakeEngine(content_);
    }

    // Takes a JSON object that maps object names to AudioSource fields and builds a scene with one
    // object per key. {"Once": {"clip": "beep.wav"}} becomes an object named Once whose components
    // array holds that one component, with its type filled in.
    void LoadSpeakers(const json& sources) {
        json objects = json::array();
        for (const auto& [name, fields] : sources.items()) {
            json component = fields;
            component["type"] = "AudioSource";
            objects.push_back({{"name", name}, {"components", {component}}});
        }
        testsupport::LoadScene(*engine_, {{"objects", objects}});
    }

    engine::AudioSource& Source(const std::string& name) {
        return testsupport::Get<engine::AudioSource>(*engine_, name);
    }

    // Declared before the engine, which stops its sources through it while it shuts down.
    RecordingBackend backend_;
    std::filesystem::path content_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(AudioSystemTest, ClipLengthComesFromTheWavHeader) {
    struct Case {
        const char* clip;
        testwav::WavShape shape;
        float seconds;
    };
    // The expected length is frames divided by sample rate, whatever the channels and sample
    // width. For stereo16.wav a frame takes 4 bytes, so the data is 8820 bytes at 44100 bytes a
    // second: 0.2 s.
    const std::vector<Case> cases = {
        {"mono16.wav", {8000, 1, 16, 4000, false}, 0.5F},
        {"stereo16.wav", {11025, 2, 16, 2205, false}, 0.2F},
        {"mono8.wav", {4000, 1, 8, 1000, false}, 0.25F},
        {"noted.wav", {8000, 1, 16, 400, true}, 0.05F},  // an odd chunk before the data is stepped over
    };
    for (const Case& c : cases) {
        testwav::WriteWav(content_ / "sounds" / c.clip, c.shape);
        EXPECT_FLOAT_EQ(engine_->GetAudio().ClipLength(c.clip), c.seconds) << c.clip;
    }
}

TEST_F(AudioSystemTest, AnUnreadableClipIsSilentAndLoggedOnce) {
    EXPECT_EQ(engine_->GetAudio().ClipLength("broken.wav"), 0.0F);
    // The second request for the same clip is what tests the "once": it must return 0 again
    // without adding a log line.
    EXPECT_EQ(engine_->GetAudio().ClipLength("broken.wav"), 0.0F);
    EXPECT_EQ(engine_->GetAudio().ClipLength("missing.wav"), 0.0F);
    const auto& lines = engine_->GetLog().Lines();
    // Counts the log lines that contain the clip's name, so a second message about the same clip
    // would be noticed even if worded differently.
    const auto mentions = [&lines](const std::string& clip) {
        return std::count_if(lines.begin(), lines.end(), [&clip](const std::string& line) {
            return line.find(clip) != std::string::npos;
        });
    };
    EXPECT_EQ(mentions("broken.wav"), 1);
    EXPECT_EQ(mentions("missing.wav"), 1);
}

TEST_F(AudioSystemTest, WithoutADeviceAClipPlaysForItsLengthOfRealTime) {
    LoadSpeakers({{"Once", {{"clip", "beep.wav"}}}, {"Looped", {{"clip", "beep.wav"}, {"loop", true}}}});
    // Steps of 0.125 s are exact in binary floating point, so three make 0.375 s and the fourth
    // lands on 0.5 s without rounding error.
    Step(*engine_, 3, 0.125F);
    EXPECT_TRUE(Source("Once").IsPlaying());
    Step(*engine_, 1, 0.125F);  // 0.5 s since it started
    EXPECT_FALSE(Source("Once").IsPlaying());
    // Fourteen steps in all, 1.75 s, take the loop through its 0.5 s clip three and a half times.
    Step(*engine_, 10, 0.125F);
    EXPECT_TRUE(Source("Looped").IsPlaying());

    // Real time, not game time: a stopped game does not hold a sound.
    Source("Once").Play();
    engine_->GetTime().SetTimeScale(0);
    Step(*engine_, 3, 0.125F);
    EXPECT_TRUE(Source("Once").IsPlaying());
    Step(*engine_, 1, 0.125F);
    EXPECT_FALSE(Source("Once").IsPlaying());
}

// The system looks after the sources that play: one stopped, destroyed or ending leaves the others as
// they were, and one on an inactive object waits until the object is active again.
TEST_F(AudioSystemTest, EachPlayingSourceIsLookedAfterUntilItStopsEndsOrGoes) {
    LoadSpeakers({{"Gone", {{"clip", "beep.wav"}}},
                  {"Stopped", {{"clip", "beep.wav"}, {"loop", true}}},
                  {"Once", {{"clip", "beep.wav"}}},
                  {"Looped", {{"clip", "beep.wav"}, {"loop", true}}},
                  {"Asleep", {{"clip", "beep.wav"}, {"playOnAwake", false}}}});
    engine::GameObject& asleep = testsupport::Find(*engine_, "Asleep");
    asleep.SetActive(false);
    // Played while its object is inactive and before the first step, so its 0.5 s run out during
    // the four steps below although nothing ends it yet.
    Source("Asleep").Play();
    Step(*engine_, 1, 0.125F);
    Source("Stopped").Stop();
    // One source is stopped and another destroyed between the same two steps, while Once and
    // Looped must keep their timing.
    engine_->GetScene().Destroy(&testsupport::Find(*engine_, "Gone"));
    Step(*engine_, 2, 0.125F);
    EXPECT_FALSE(Source("Stopped").IsPlaying());
    EXPECT_TRUE(Source("Once").IsPlaying());
    Step(*engine_, 1, 0.125F);  // 0.5 s since the scene started
    EXPECT_FALSE(Source("Once").IsPlaying());
    EXPECT_TRUE(Source("Looped").IsPlaying());
    EXPECT_TRUE(Source("Asleep").IsPlaying()) << "an inactive object's source is left as it is";
    // Played again, a stopped or ended source is looked after again.
    Source("Stopped").Play();
    Source("Once").Play();
    asleep.SetActive(true);
    // Asleep is now 0.625 s past its Play and ends on its first step awake, while Once, played
    // again just above, has only used 0.125 s.
    Step(*engine_, 1, 0.125F);
    EXPECT_FALSE(Source("Asleep").IsPlaying()) << "its clip ended while it waited";
    EXPECT_TRUE(Source("Once").IsPlaying());
    Step(*engine_, 4, 0.125F);
    EXPECT_FALSE(Source("Once").IsPlaying());
    EXPECT_TRUE(Source("Stopped").IsPlaying());
    EXPECT_TRUE(Source("Looped").IsPlaying());
}

TEST_F(AudioSystemTest, ABrokenClipEndsAtOnce) {
    LoadSpeakers({{"Speaker", {{"clip", "broken.wav"}}}});
    // An unreadable clip has length 0, so one step is enough to end it.
    Step(*engine_);
    EXPECT_FALSE(Source("Speaker").IsPlaying());
}

TEST_F(AudioSystemTest, TheBackendPlaysTheClipFileAndHearsVolumeTimesMute) {
    // The backend has to be set before the scene loads, because the source starts during loading:
    // the voice is expected below without a step in between.
    engine_->GetAudio().SetBackend(&backend_);
    LoadSpeakers({{"Speaker", {{"clip", "beep.wav"}, {"loop", true}, {"volume", 0.5}}}});
    ASSERT_EQ(backend_.voices.size(), 1U);
    EXPECT_EQ(backend_.voices[0].clip, engine_->Content().AssetPath(engine::AssetKind::Sound, "beep.wav"));
    EXPECT_TRUE(backend_.voices[0].loop);
    EXPECT_FLOAT_EQ(backend_.voices[0].volume, 0.5F);

    Source("Speaker").SetMute(true);
    // Muting reaches the voice at the next step. The voice keeps playing at volume 0, and the
    // source keeps its own 0.5, which returns after unmuting.
    Step(*engine_);
    EXPECT_FLOAT_EQ(backend_.voices[0].volume, 0.0F);
    Source("Speaker").SetMute(false);
    Step(*engine_);
    EXPECT_FLOAT_EQ(backend_.voices[0].volume, 0.5F);
    EXPECT_TRUE(Source("Speaker").IsPlaying());

    Source("Speaker").SetEnabled(false);
    // No step comes between: disabling the source must stop its voice at once.
    EXPECT_FALSE(backend_.voices[0].playing);
    EXPECT_FALSE(Source("Speaker").IsPlaying());
}

TEST_F(AudioSystemTest, ASourceStopsWhenTheBackendsVoiceEnds) {
    engine_->GetAudio().SetBackend(&backend_);
    LoadSpeakers({{"Speaker", {{"clip", "beep.wav"}}}});
    Step(*engine_);
    EXPECT_TRUE(Source("Speaker").IsPlaying());
    // Stands for a device that finishes the sound by itself; the source finds out when the next
    // step asks the backend.
    backend_.voices.at(0).playing = false;
    Step(*engine_);
    EXPECT_FALSE(Source("Speaker").IsPlaying());

    Source("Speaker").Play();  // a new voice
    EXPECT_EQ(backend_.voices.size(), 2U);
    EXPECT_TRUE(Source("Speaker").IsPlaying());
}

TEST_F(AudioSystemTest, ACopyOfAPlayingSourceGetsItsOwnVoice) {
    engine_->GetAudio().SetBackend(&backend_);
    LoadSpeakers({{"Speaker", {{"clip", "beep.wav"}, {"loop", true}}}});
    engine::GameObject& copy = engine_->GetScene().Instantiate(testsupport::Find(*engine_, "Speaker"), {}, 0);
    // The copy must start a voice of its own while it is instantiated, without a step. If it
    // shared handle 0 with the original, stopping either one would silence both.
    ASSERT_EQ(backend_.voices.size(), 2U);
    EXPECT_TRUE(backend_.voices[0].playing);  // the original's sound goes on
    EXPECT_TRUE(copy.GetComponent<engine::AudioSource>()->IsPlaying());
}

}  // namespace

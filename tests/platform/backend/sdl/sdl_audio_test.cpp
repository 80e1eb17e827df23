// SDL_mixer playback on SDL's dummy audio driver (no sound card needed): voices, clip loading and the
// channel limit.
#include "support/TestSupport.h"

#include "platform/backend/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

namespace {

using engine::SdlAudio;

// A tone is written byte by byte as a WAV file, and the tests play it through an SdlAudio that the
// fixture opens before each test and closes after it. Play returns a voice number, or -1 when
// there is none, and the later calls take that number to ask about the sound or change it.
void WriteLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // Lowest byte first: 22050 is 0x5622, so four bytes come out as 22 56 00 00.
        out.put(static_cast<char>((value >> (8 * i)) & 0xFFU));
    }
}

// A mono 16-bit tone, enough for the mixer to load and play.
void WriteTone(const std::filesystem::path& file, int samples) {
    constexpr std::uint32_t kRate = 22050;
    std::ofstream out(file, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. With 22050 samples that is 36 + 44100 = 44136.
    WriteLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    WriteLittleEndian(out, 16, 4);
    WriteLittleEndian(out, 1, 2);  // PCM
    WriteLittleEndian(out, 1, 2);  // mono
    WriteLittleEndian(out, kRate, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
    // one channel of 16 bits.
    WriteLittleEndian(out, kRate * 2, 4);
    WriteLittleEndian(out, 2, 2);
    WriteLittleEndian(out, 16, 2);
    out.write("data", 4);
    WriteLittleEndian(out, dataBytes, 4);
    for (int i = 0; i < samples; ++i) {
        const auto sample = static_cast<std::int16_t>(8000 * std::sin(i * 0.1));
        WriteLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
}

class SdlAudioTest : public testing::Test {
protected:
    void SetUp() override {
        // The hint has to be set before Open, because SDL picks its driver when audio starts.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        std::string error;
        audio_ = SdlAudio::Open(error);
        if (!audio_) {
            GTEST_SKIP() << error;
        }
        dir_ = testsupport::TempDir("sdl_audio");
        tone_ = dir_ / "tone.wav";
        WriteTone(tone_, 22050);
    }
    void TearDown() override {
        audio_.reset();
        // dir_ is still empty when SetUp skipped the test, as TearDown runs then too.
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

    std::unique_ptr<SdlAudio> audio_;
    std::filesystem::path dir_;
    std::filesystem::path tone_;
};

TEST_F(SdlAudioTest, AVoicePlaysUntilStopped) {
    const int voice = audio_->Play(tone_, true, 0.5F);
    ASSERT_GE(voice, 0);
    EXPECT_TRUE(audio_->IsPlaying(voice));
    audio_->SetVolume(voice, 2.0F);  // out of range volumes clamp instead of failing
    EXPECT_TRUE(audio_->IsPlaying(voice));
    audio_->Stop(voice);
    EXPECT_FALSE(audio_->IsPlaying(voice));
}

TEST_F(SdlAudioTest, AStaleVoiceDoesNotControlTheSoundThatReusedItsChannel) {
    const int first = audio_->Play(tone_, true, 1.0F);
    audio_->Stop(first);
    const int second = audio_->Play(tone_, true, 1.0F);
    ASSERT_GE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_FALSE(audio_->IsPlaying(first));
    // Stopping the old voice a second time must leave the new sound alone, even on the same
    // channel.
    audio_->Stop(first);
    EXPECT_TRUE(audio_->IsPlaying(second));
}

TEST_F(SdlAudioTest, EachClipIsLoadedOnceAndUnreadableOnesGiveNoVoice) {
    audio_->Play(tone_, true, 1.0F);
    audio_->Play(tone_, true, 1.0F);
    EXPECT_EQ(audio_->LoadedClipCount(), 1U);

    std::ofstream(dir_ / "broken.wav") << "not a wave file";
    EXPECT_EQ(audio_->Play(dir_ / "broken.wav", false, 1.0F), -1);
    EXPECT_EQ(audio_->Play(dir_ / "absent.wav", false, 1.0F), -1);
    EXPECT_FALSE(audio_->IsPlaying(-1));
}

TEST_F(SdlAudioTest, WhenEveryChannelIsBusyThereIsNoVoice) {
    // Each of these must get a voice, so that the call after the loop is exactly one too many.
    for (int i = 0; i < SdlAudio::kChannels; ++i) {
        ASSERT_GE(audio_->Play(tone_, true, 1.0F), 0) << i;
    }
    EXPECT_EQ(audio_->Play(tone_, true, 1.0F), -1);
}

}  // namespace

/*
 * Plays clips on a fixed set of mixer channels. Playing looks the clip up in a cache, takes the
 * lowest idle channel and returns a number that encodes both that channel and a running play
 * count. Later calls decode the number and act only if the channel still holds that same playback.
 */
#include "platform/backend/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Out-of-range volumes are clamped first; 0.5 becomes 64 of the mixer's 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0F, 1.0F) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    if (!audio->audio_.Ok()) {
        error = "no audio: " + audio->audio_.Error();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        return nullptr;
    }
    audio->open_ = true;
    Mix_AllocateChannels(kChannels);
    // -1 marks a channel without a voice; the array's initial 0 is a possible voice number.
    audio->voices_.fill(-1);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (open_) {
        // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
        Mix_HaltChannel(-1);
        chunks_.clear();
        Mix_CloseAudio();
    }
}

Mix_Chunk* SdlAudio::Chunk(const std::filesystem::path& clip) {
    const std::string key = clip.string();
    if (const auto found = chunks_.find(key); found != chunks_.end()) {
        return found->second.get();
    }
    // A clip that failed to load once is not tried again.
    if (unreadable_.contains(key)) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (chunk == nullptr) {
        unreadable_.insert(key);
        return nullptr;
    }
    return chunks_.emplace(key, ChunkPtr(chunk, Mix_FreeChunk)).first->second.get();
}

int SdlAudio::Play(const std::filesystem::path& clip, bool loop, float volume) {
    Mix_Chunk* chunk = Chunk(clip);
    if (chunk == nullptr) {
        return -1;
    }
    // The volume is set before the channel starts, so no sample plays at the previous sound's volume.
    for (int channel = 0; channel < kChannels; ++channel) {
        if (Mix_Playing(channel) != 0) {
            continue;
        }
        Mix_Volume(channel, MixerVolume(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            return -1;
        }
        // The counter wraps before plays_ * 32 + 31 could overflow an int. With plays_ 3 on
        // channel 5 the voice is 101, and 101 % 32 gives 5 back.
        plays_ = plays_ == std::numeric_limits<int>::max() / kChannels ? 0 : plays_ + 1;
        voices_[static_cast<std::size_t>(channel)] = plays_ * kChannels + channel;
        return voices_[static_cast<std::size_t>(channel)];
    }
    return -1;
}

int SdlAudio::ChannelOf(int voice) const {
    if (voice < 0) {
        return -1;
    }
    const int channel = voice % kChannels;
    return voices_[static_cast<std::size_t>(channel)] == voice ? channel : -1;
}

void SdlAudio::Stop(int voice) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        voices_[static_cast<std::size_t>(channel)] = -1;
    }
}

void SdlAudio::SetVolume(int voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_Volume(channel, MixerVolume(volume));
    }
}

bool SdlAudio::IsPlaying(int voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine

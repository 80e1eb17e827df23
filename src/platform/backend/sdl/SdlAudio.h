// Sound through SDL_mixer: 32 mixing channels, each clip loaded once. A voice id names one playback,
// not just its channel, so a stale id never stops or reports the sound that reused the channel.
#pragma once

#include "platform/audio/AudioSystem.h"
#include "platform/backend/sdl/SdlLibraries.h"

#include <SDL_mixer.h>

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace engine {

class SdlAudio : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // nullptr with the reason when there is no audio device; the game then runs silently.
    static std::unique_ptr<SdlAudio> Open(std::string& error);

    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    SdlAudio(SdlAudio&&) = delete;
    SdlAudio& operator=(SdlAudio&&) = delete;
    ~SdlAudio() override;

    int Play(const std::filesystem::path& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;

    std::size_t LoadedClipCount() const { return chunks_.size(); }

private:
    using ChunkPtr = std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)>;

    SdlAudio() = default;
    Mix_Chunk* Chunk(const std::filesystem::path& clip);
    // The channel still playing this voice, or -1.
    int ChannelOf(int voice) const;

    SdlLibraries audio_{SDL_INIT_AUDIO};
    bool open_ = false;
    std::unordered_map<std::string, ChunkPtr> chunks_;
    std::set<std::string> unreadable_;
    std::array<int, kChannels> voices_{};  // the voice each channel last started
    int plays_ = 0;
};

}  // namespace engine

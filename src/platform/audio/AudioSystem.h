// Plays the scene's audio sources through a backend (SDL_mixer in the window); without a device it
// keeps every source's playing state from its clip's length, so the game runs the same silently.
#pragma once

#include "platform/audio/AudioPlayer.h"
#include "platform/scene/Ref.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioSource;
class ContentLibrary;
class Log;
class Scene;
class Time;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // A voice id, or -1 when the clip cannot be played.
    virtual int Play(const std::filesystem::path& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
};

class AudioSystem final : public AudioPlayer {
public:
    AudioSystem(const Scene& scene, const Time& time, const ContentLibrary& content, Log& log)
        : scene_(scene), time_(time), content_(content), log_(log) {}

    void SetBackend(AudioBackend* backend) { backend_ = backend; }
    AudioBackend* Backend() const { return backend_; }

    // Once per frame: applies mute and volume, notices clips that ended. Only the playing sources are
    // looked at (those on inactive objects wait), so a crowd of silent ones costs nothing.
    void Sync();
    // Clip length in seconds, read from the WAV header (0 when unknown).
    float ClipLength(const std::string& clip);

    void StartSource(AudioSource& source) override;
    void StopSource(AudioSource& source) override;

    // A short sound that belongs to no source (button clicks); silent without a device.
    void PlayOneShot(const std::string& clip, float volume = 1) override;
    // The clip a button press plays (empty: none).
    void SetClickSound(std::string clip) { clickSound_ = std::move(clip); }
    const std::string& ClickSound() const { return clickSound_; }
    // Buttons stay silent while muted; the game mutes them together with its own sources.
    void SetClickSoundMuted(bool muted) { clickSoundMuted_ = muted; }
    bool ClickSoundMuted() const { return clickSoundMuted_; }
    int OneShotsPlayed() const { return oneShots_; }

private:
    void Unlist(AudioSource& source);
    // Takes the list's entry at place out; the last entry moves into it.
    void RemoveAt(std::size_t place);

    const Scene& scene_;
    const Time& time_;
    const ContentLibrary& content_;
    Log& log_;
    AudioBackend* backend_ = nullptr;
    std::unordered_map<std::string, float> lengths_;
    std::string clickSound_;
    bool clickSoundMuted_ = false;
    int oneShots_ = 0;
    // The sources started and not stopped since, in no particular order; a destroyed one is dropped
    // when Sync finds it gone.
    std::vector<Ref<AudioSource>> playing_;
};

}  // namespace engine

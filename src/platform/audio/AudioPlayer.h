// What a sound source asks of whatever plays it: to start and stop it, and a last sound of its own once
// it is gone.
#pragma once

#include <string>

namespace engine {

class AudioSource;

class AudioPlayer {
public:
    AudioPlayer() = default;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;
    AudioPlayer(AudioPlayer&&) = delete;
    AudioPlayer& operator=(AudioPlayer&&) = delete;
    virtual ~AudioPlayer() = default;

    virtual void StartSource(AudioSource& source) = 0;
    virtual void StopSource(AudioSource& source) = 0;
    // A short sound that belongs to no source; silent without a device.
    virtual void PlayOneShot(const std::string& clip, float volume) = 0;
};

}  // namespace engine

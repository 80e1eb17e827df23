// A sound source on an object: a clip, looping, volume and mute. Enabling the component (or its object
// becoming active) plays it when playOnAwake is set; disabling stops it.
#pragma once

#include "platform/content/AssetNames.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace engine {

template <class T>
class TypeBuilder;

class AudioSource final : public Component {
public:
    static void Reflect(TypeBuilder<AudioSource>& type);

    AudioSource() = default;
    // A copy starts silent: the original's voice belongs to the original.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;
    AudioSource(AudioSource&&) = delete;
    AudioSource& operator=(AudioSource&&) = delete;
    ~AudioSource() override = default;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool GetMute() const { return mute; }
    void SetMute(bool value) { mute = value; }

    SoundName clip;
    bool loop = false;
    float volume = 1;
    bool mute = false;
    bool playOnAwake = true;
    // Plays the clip once more, as a sound of its own, when the object is destroyed during play (an
    // enemy's death); not when a scene load clears it.
    bool playOnDestroy = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    bool playing_ = false;
    double startedAt_ = 0;  // real time, for the silent backend
    int voice_ = -1;
    // The source's place in the audio system's list of playing sources, while it is there.
    static constexpr std::uint32_t kNotListed = 0xFFFFFFFFU;
    std::uint32_t listed_ = kNotListed;
};

}  // namespace engine

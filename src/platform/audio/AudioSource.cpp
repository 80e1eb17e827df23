// The sound source's reflection and its part of the enable/disable lifecycle; the audio system does the
// playing.
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioPlayer.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"

namespace engine {

namespace {

// Both 0 and 1 pass. A value outside is reported under the "volume" path and left as it is, so
// playback clamps the volume for itself.
void CheckVolume(const AudioSource& source, FieldReader& reader) {
    if (source.volume < 0 || source.volume > 1) {
        PointerScope scope(reader, "volume");
        reader.Error("expected a volume from 0 to 1");
    }
}

}  // namespace

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("playOnDestroy", &AudioSource::playOnDestroy)
        .EnabledField()
        .State("playing", &AudioSource::playing_)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Validate(CheckVolume);
}

// The playing flag, start time and voice are left out, so they take their defaults (false, 0 and
// -1). With a copied voice id, stopping the copy would stop the original's sound. A new content
// field has to be added to this list by hand.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      volume(other.volume),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      playOnDestroy(other.playOnDestroy) {}

void AudioSource::Play() {
    GetServices().Get<AudioPlayer>().StartSource(*this);
}

void AudioSource::Stop() {
    GetServices().Get<AudioPlayer>().StopSource(*this);
}

void AudioSource::OnEnable() {
    // Tested on every enable, not only the first, so a source that is switched off and on again
    // starts its clip anew.
    if (playOnAwake && !clip.Empty()) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // Mute is tested here because PlayOneShot gets only a clip and a volume and cannot ask the
    // source. A one-shot is used since Play would tie the voice to a component that is about to
    // go.
    if (playOnDestroy && !mute && Enabled() && !GetScene().IsClearing()) {
        GetServices().Get<AudioPlayer>().PlayOneShot(clip.value, volume);
    }
}

}  // namespace engine

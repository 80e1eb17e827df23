/*
 * Takes clip, volume and mute flag from the source at the moment of enabling and plays through the
 * audio system, without starting the source itself.
 */
#include "level/ScreenJingle.h"

#include "platform/audio/AudioSystem.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"

namespace game {

void ScreenJingle::Reflect(engine::TypeBuilder<ScreenJingle>& type) {
    type.Field("jingle", &ScreenJingle::jingle);
}

void ScreenJingle::OnEnable() {
    const engine::AudioSource* source = jingle.Get();
    if (source != nullptr && !source->mute && !source->clip.Empty()) {
        GetEngine().GetAudio().PlayOneShot(source->clip.value, source->volume);
    }
}

}  // namespace game

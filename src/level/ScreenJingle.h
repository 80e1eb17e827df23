// A short tune played once when its screen appears (the win and lose screens). The level silences every
// source right after showing such a screen, so the tune is handed to the mixer as a one-shot that outlives
// the silence; a source already muted (the player switched the sound off) keeps it quiet.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class ScreenJingle final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<ScreenJingle>& type);

    void OnEnable() override;

    // Authored: the clip, its volume and its mute flag.
    engine::Ref<engine::AudioSource> jingle;
};

}  // namespace game

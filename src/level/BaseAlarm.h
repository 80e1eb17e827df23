// The base's alarm: a thud whenever the base loses health. It listens to the health label, the one
// store of the base's health, so it needs nothing from the enemies that cause the loss.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class UIEnvironment;

class BaseAlarm final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<BaseAlarm>& type);

    void Start() override;
    void Update() override;

    // Authored: the source that sounds the alarm (an ordinary source, so the level's sound switch mutes it).
    engine::Ref<engine::AudioSource> alarm;

private:
    engine::Ref<UIEnvironment> hud;
    int lastHealth = 0;
};

}  // namespace game

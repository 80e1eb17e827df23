// The base's alarm: a thud whenever the base loses health, and the base itself shakes and flashes red for
// a moment. It listens to the health label, the one store of the base's health, so it needs nothing from
// the enemies that cause the loss. The shake runs on game time: it freezes with the game.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

namespace game {

class UIEnvironment;

class BaseAlarm final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<BaseAlarm>& type);

    void Start() override;
    void Update() override;

    // Authored: the source that sounds the alarm (an ordinary source, so the level's sound switch mutes it).
    engine::Ref<engine::AudioSource> alarm;
    // The level's base, found by name when the level starts (a level without one only sounds the alarm).
    std::string baseName = "Base";
    float shakeSeconds = 0.35F;
    float shakeDistance = 0.12F;  // world units
    engine::Color flashColour = engine::Color::FromBytes(255, 110, 110, 255);

private:
    void Shake();

    engine::Ref<UIEnvironment> hud;
    int lastHealth = 0;
    engine::Ref<engine::GameObject> base;
    engine::Vec3 baseRest;
    engine::Color baseColour;
    float shakeTimer = 0;
};

}  // namespace game

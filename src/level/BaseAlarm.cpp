/*
 * Watches the health on the level's display from frame to frame and, when it falls, plays the
 * alarm and shakes the base. Start records the starting health and the base's resting position and
 * colour. Shake works out each frame's pose from that rest pose, not from the previous frame, so
 * errors do not add up.
 */
#include "level/BaseAlarm.h"

#include "level/UIEnvironment.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <cmath>

namespace game {

namespace {

// Shakes per second of the base's sideways wobble.
constexpr float kShakeHz = 9;
constexpr float kTwoPi = 6.2831853F;

}  // namespace

void BaseAlarm::Reflect(engine::TypeBuilder<BaseAlarm>& type) {
    type.Field("alarm", &BaseAlarm::alarm)
        .Field("baseName", &BaseAlarm::baseName)
        .Field("shakeSeconds", &BaseAlarm::shakeSeconds)
        .Field("shakeDistance", &BaseAlarm::shakeDistance)
        .Field("flashColour", &BaseAlarm::flashColour)
        .State("hud", &BaseAlarm::hud)
        .State("lastHealth", &BaseAlarm::lastHealth)
        .State("base", &BaseAlarm::base)
        .State("shakeTimer", &BaseAlarm::shakeTimer);
}

void BaseAlarm::Start() {
    hud = GetScene().FindFirst<UIEnvironment>();
    if (const UIEnvironment* display = hud.Get()) {
        lastHealth = display->GetHealthText();
    }
    base = GetScene().FindObjectByName(baseName);
    if (const engine::GameObject* found = base.Get()) {
        baseRest = found->LocalPosition();
        if (const auto* sprite = found->GetComponent<engine::SpriteRenderer>()) {
            baseColour = sprite->colour;
        }
    }
}

void BaseAlarm::Update() {
    const UIEnvironment* display = hud.Get();
    if (display == nullptr) {
        return;
    }
    const int health = display->GetHealthText();
    if (health < lastHealth) {
        if (engine::AudioSource* source = alarm.Get()) {
            source->Play();
        }
        // A further loss during a shake starts it again at full strength.
        shakeTimer = shakeSeconds;
    }
    // Stored after a gain as well, so the next loss is measured from the raised value.
    lastHealth = health;
    Shake();
}

void BaseAlarm::Shake() {
    engine::GameObject* shaken = base.Get();
    if (shaken == nullptr) {
        return;
    }
    auto* sprite = shaken->GetComponent<engine::SpriteRenderer>();
    if (shakeTimer <= 0) {
        return;
    }
    shakeTimer -= GetTime().DeltaTime();
    // The last step lands exactly on the rest pose. The test of shakeSeconds also keeps the
    // division below off zero.
    if (shakeTimer <= 0 || shakeSeconds <= 0) {
        shakeTimer = 0;
        shaken->SetLocalPosition(baseRest);
        if (sprite != nullptr) {
            sprite->colour = baseColour;
        }
        return;
    }
    const float left = shakeTimer / shakeSeconds;
    const float elapsed = shakeSeconds - shakeTimer;
    engine::Vec3 position = baseRest;
    // The swing shrinks in step with the time left: halfway through a shake of 0.12 units it
    // reaches at most 0.06.
    position.x += shakeDistance * left * std::sin(kTwoPi * kShakeHz * elapsed);
    shaken->SetLocalPosition(position);
    if (sprite != nullptr) {
        // The tint lasts for the first half of the shake only.
        sprite->colour = left > 0.5F ? baseColour * flashColour : baseColour;
    }
}

}  // namespace game

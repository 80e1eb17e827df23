#include "level/BaseAlarm.h"

#include "level/UIEnvironment.h"
#include "platform/scene/Scene.h"

namespace game {

void BaseAlarm::Reflect(engine::TypeBuilder<BaseAlarm>& type) {
    type.Field("alarm", &BaseAlarm::alarm)
        .State("hud", &BaseAlarm::hud)
        .State("lastHealth", &BaseAlarm::lastHealth);
}

void BaseAlarm::Start() {
    hud = GetScene().FindFirst<UIEnvironment>();
    if (const UIEnvironment* display = hud.Get()) {
        lastHealth = display->GetHealthText();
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
    }
    lastHealth = health;
}

}  // namespace game

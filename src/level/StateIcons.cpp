/*
 * Each frame reads the pause and sound flags of the scene's UIEnvironment and picks one of two
 * pictures for each icon. Start looks the display up once and sets the icons straight away;
 * without a display they keep what they show.
 */
#include "level/StateIcons.h"

#include "level/UIEnvironment.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::Image>& icon, const engine::PictureName& sprite) {
    engine::Image* image = icon.Get();
    // Assigning only on a difference leaves the image untouched for as long as its flag stands
    // still.
    if (image != nullptr && image->sprite != sprite) {
        image->sprite = sprite;
    }
}

}  // namespace

void StateIcons::Reflect(engine::TypeBuilder<StateIcons>& type) {
    type.Field("pauseIcon", &StateIcons::pauseIcon)
        .Field("runningSprite", &StateIcons::runningSprite)
        .Field("pausedSprite", &StateIcons::pausedSprite)
        .Field("soundIcon", &StateIcons::soundIcon)
        .Field("soundOnSprite", &StateIcons::soundOnSprite)
        .Field("soundOffSprite", &StateIcons::soundOffSprite)
        .State("hud", &StateIcons::hud);
}

void StateIcons::Start() {
    hud = GetScene().FindFirst<UIEnvironment>();
    Update();
}

void StateIcons::Update() {
    const UIEnvironment* display = hud.Get();
    if (display == nullptr) {
        return;
    }
    Show(pauseIcon, display->GetGameIsStopMode() ? pausedSprite : runningSprite);
    Show(soundIcon, display->GetIsSoundOff() ? soundOffSprite : soundOnSprite);
}

}  // namespace game

// Icons that tell the level's switches apart without colour: the pause button shows a play symbol while
// the game is paused and a pause symbol otherwise; the sound switch shows a speaker that is on or off.
#pragma once

#include "platform/content/AssetNames.h"
#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

namespace game {

class UIEnvironment;

class StateIcons final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<StateIcons>& type);

    void Start() override;
    void Update() override;

    // Authored with the head-up display.
    engine::Ref<engine::Image> pauseIcon;
    engine::PictureName runningSprite;
    engine::PictureName pausedSprite;
    engine::Ref<engine::Image> soundIcon;
    engine::PictureName soundOnSprite;
    engine::PictureName soundOffSprite;

private:
    engine::Ref<UIEnvironment> hud;
};

}  // namespace game

// The build menu's "?" button: opens the level's defender guide, which lives in the head-up display out
// of the menu's reach, found by kind when pressed.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"

namespace game {

class GuideButton final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<GuideButton>& type);

    void Open();
};

}  // namespace game

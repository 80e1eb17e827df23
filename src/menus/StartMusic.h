// The menu-music object: when it is created it keeps exactly one music object alive across scene
// loads (the oldest one) and puts the game back at normal speed.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"

namespace game {

class StartMusic final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<StartMusic>& type);

    void Awake() override;
};

}  // namespace game

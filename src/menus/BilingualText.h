// A label that carries its own English and Turkish wording (the build menu's defender names, the
// defender guide's cards, the drone pad's range note) and shows the stored language's.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"

#include <string>

namespace game {

class BilingualText final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<BilingualText>& type);

    void Start() override;

    // Authored with the label.
    std::string english;
    std::string turkish;

protected:
    // Also as its object is shown, so a label hidden at the start never shows the other language.
    void OnEnable() override;

private:
    void Apply();
};

}  // namespace game

// The drone pad's selection tells the truth about its reach: its drones fly anywhere, so while the circular
// range indicator stands on a technologic defender its circle is hidden and a note of unlimited range is
// shown instead. Other defenders keep their circle.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

namespace game {

class UnlimitedRange final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<UnlimitedRange>& type);

    void Start() override;
    void Update() override;

    // Authored on the circular range indicator: its circle and the note shown in its place.
    engine::Ref<engine::Image> circle;
    engine::Ref<engine::GameObject> note;

private:
    engine::Color circleColour;
};

}  // namespace game

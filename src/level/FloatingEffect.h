// A short-lived effect of the battlefield (a "+5" coin pop-up, a puff of dust): it rises, grows or shrinks
// and fades over its lifetime on game time, so it freezes while the game is paused and hurries at double
// speed, then removes its object. Everything drawn below its object fades with it.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <string>
#include <vector>

namespace game {

class FloatingEffect final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<FloatingEffect>& type);

    void Start() override;
    void Update() override;

    // The text of its first label, for pop-ups that show a number.
    void SetLabel(std::string text);

    // Authored with the effect's template.
    float lifetime = 0.8F;
    float riseSpeed = 1;  // world units per second
    float startScale = 1;
    float endScale = 1;
    bool fade = true;

private:
    template <class Part>
    struct Faded {
        engine::Ref<Part> part;
        engine::Color colour;
    };
    void Apply(float t);

    float age = 0;
    std::vector<Faded<engine::Label>> labels;
    std::vector<Faded<engine::Image>> images;
    std::vector<Faded<engine::SpriteRenderer>> sprites;
};

}  // namespace game

// How a defender arrives and leaves: a built one grows in from small with a puff of dust, a sold one leaves
// a floating "+N" with the coins it paid back. Only its picture grows, never its range or footprint, so
// the defender fights from its first frame as the rules say.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace game {

class BuildFlourish final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<BuildFlourish>& type);

    void Start() override;
    void Update() override;

    // Authored with the defender's template.
    engine::Ref<engine::GameObject> body;
    float growSeconds = 0.25F;
    float startScale = 0.35F;
    engine::TemplateRef dust;
    engine::TemplateRef coinPopup;

protected:
    void OnDestroy() override;

private:
    void SetBodyScale(float scale) const;

    float growTimer = 0;
    bool growing = false;
};

}  // namespace game

// The button's reflection, its tint and its click.
#include "platform/ui/Button.h"

#include "platform/audio/AudioSystem.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/Services.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("normalColour", &Button::normalColour)
        .Field("pressedColour", &Button::pressedColour)
        .Field("disabledColour", &Button::disabledColour)
        .Field("clickSound", &Button::clickSound)
        .State("pressed", &Button::pressed_)
        .Op("Click", &Button::Click);
}

Color Button::Tint() const {
    if (!interactable) {
        return disabledColour;
    }
    return pressed_ ? pressedColour : normalColour;
}

void Button::Click() {
    // A bound operation may rewrite this button's bindings (a menu rebinding itself), so call a copy.
    const std::vector<Binding> bindings = onClick;
    const TypeRegistry& types = GetServices().Get<TypeRegistry>();
    auto& audio = GetServices().Get<AudioSystem>();
    if (clickSound && !audio.ClickSoundMuted()) {
        audio.PlayOneShot(audio.ClickSound());
    }
    for (const Binding& binding : bindings) {
        binding.Invoke(types);
    }
}

}  // namespace engine

// A button: acts on the release of a touch that began on it, while interactable, by calling its bound
// operations. Its object's Image is drawn tinted by the button's state (normal, pressed, disabled).
#pragma once

#include "platform/content/Binding.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

class Button : public Component {
public:
    static void Reflect(TypeBuilder<Button>& type);

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool IsPressed() const { return pressed_; }
    // The tint for the button's current state.
    Color Tint() const;
    // Calls every bound operation, as a release on the button does.
    void Click();

    bool interactable = true;
    std::vector<Binding> onClick;
    Color normalColour;
    Color pressedColour = Color::FromBytes(200, 200, 200);
    Color disabledColour = Color::FromBytes(200, 200, 200, 128);
    // The sound played on a press (if the scene has an audio source for button clicks).
    bool clickSound = true;

private:
    friend class UISystem;
    bool pressed_ = false;
};

}  // namespace engine

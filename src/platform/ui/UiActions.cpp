/*
 * Plays a finger's gestures on an engine and looks up the buttons to aim them at. A gesture sets
 * the touch on the engine's Input and then runs a frame, so the interface handles it just like a
 * player's touch. The lookups narrow one list of shown, interactable buttons by text, binding or
 * path. A result can go to Press, which turns it into a screen point and taps there.
 */
#include "platform/ui/UiActions.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UISystem.h"

#include <algorithm>

namespace engine {

namespace {

// The text must equal a label's whole text. The object's own label is tried first, then the active
// children, depth first. Whether the object itself is active is left to the caller, which passes
// visible buttons only.
bool ShowsText(const engine::GameObject& object, const std::string& text) {
    if (const auto* label = object.GetComponent<engine::Label>(); label != nullptr && label->text == text) {
        return true;
    }
    return std::any_of(object.Children().begin(), object.Children().end(),
                       [&text](const engine::GameObject* child) {
                           return child->ActiveInHierarchy() && ShowsText(*child, text);
                       });
}

}  // namespace

UiActions::UiActions(engine::Engine& engine, FrameRunner runFrame)
    : engine_(engine), runFrame_(std::move(runFrame)) {
    // Calling an empty std::function throws, so without a runner the frames go straight to the
    // engine.
    if (!runFrame_) {
        runFrame_ = [this](float frameTime) { engine_.Frame(frameTime); };
    }
}

void UiActions::Tap(engine::Vec2 screenPoint) {
    // The touch's beginning needs a frame of its own, because the interface clicks on release only
    // the button on which it saw the touch begin.
    engine_.GetInput().SetTouch(engine::TouchPhase::Began, screenPoint);
    runFrame_(kFrameTime);
    engine_.GetInput().SetTouch(engine::TouchPhase::Ended, screenPoint);
    runFrame_(kFrameTime);
}

std::optional<engine::Vec2> UiActions::WorldToScreen(engine::Vec2 worldPoint) const {
    const engine::Camera* camera = engine::Camera::Main(engine_.GetScene());
    if (camera == nullptr) {
        return std::nullopt;
    }
    return camera->WorldToScreenPoint(engine::Vec3(worldPoint));
}

bool UiActions::TapWorld(engine::Vec2 worldPoint) {
    const auto screen = WorldToScreen(worldPoint);
    if (!screen) {
        return false;
    }
    Tap(*screen);
    return true;
}

void UiActions::Drag(engine::Vec2 from, engine::Vec2 to, int movedFrames) {
    engine::Input& input = engine_.GetInput();
    input.SetTouch(engine::TouchPhase::Began, from);
    runFrame_(kFrameTime);
    // At least one Moved frame runs, which also keeps the division below away from zero. With four
    // frames t is 0.25, 0.5, 0.75 and 1, so the finger is already at the end point when it lifts.
    const int frames = std::max(1, movedFrames);
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        input.SetTouch(engine::TouchPhase::Moved, from + (to - from) * t);
        runFrame_(kFrameTime);
    }
    input.SetTouch(engine::TouchPhase::Ended, to);
    runFrame_(kFrameTime);
}

std::vector<engine::Button*> UiActions::VisibleButtons() const {
    std::vector<engine::Button*> buttons;
    const engine::UISystem& ui = engine_.GetUI();
    for (engine::GameObject* object : engine_.GetScene().AllObjects()) {
        auto* button = object->GetComponent<engine::Button>();
        if (button != nullptr && button->interactable && ui.IsVisible(*object)) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

std::vector<engine::Button*> UiActions::ButtonsShowing(const std::string& text) const {
    std::vector<engine::Button*> found;
    for (engine::Button* button : VisibleButtons()) {
        if (ShowsText(button->Object(), text)) {
            found.push_back(button);
        }
    }
    return found;
}

std::vector<engine::Button*> UiActions::ButtonsBoundTo(const std::string& call,
                                                       const nlohmann::json* argument) const {
    std::vector<engine::Button*> found;
    for (engine::Button* button : VisibleButtons()) {
        const bool bound =
            std::any_of(button->onClick.begin(), button->onClick.end(), [&](const auto& binding) {
                // One and the same binding must match both call and argument. A null pointer
                // accepts any argument, while a pointer to a JSON null accepts only a null one.
                return binding.call == call && (argument == nullptr || binding.argument == *argument);
            });
        if (bound) {
            found.push_back(button);
        }
    }
    return found;
}

std::vector<engine::Button*> UiActions::ButtonsAt(const std::string& path) const {
    std::vector<engine::Button*> found;
    for (engine::Button* button : VisibleButtons()) {
        if (button->Object().Path() == path) {
            found.push_back(button);
        }
    }
    return found;
}

void UiActions::Press(const engine::Button& button) {
    // Without a rectangle no frame runs at all. Otherwise x and y are the top left corner, so x
    // 100 and width 40 give a tap at 120.
    const auto rect = engine_.GetUI().ScreenRect(button.Object());
    if (!rect) {
        return;
    }
    Tap({rect->x + rect->width / 2, rect->y + rect->height / 2});
}

}  // namespace engine

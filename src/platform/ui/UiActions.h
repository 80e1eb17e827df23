// What a player's finger can do, run through the normal input path one frame at a time: tap a screen or
// world point, press the one visible button with a text or binding, drag. The automation driver, the bot and
// the tests share it.
#pragma once

#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Button;
class Engine;

class UiActions {
public:
    using FrameRunner = std::function<void(float frameTime)>;
    static constexpr float kFrameTime = 1.0F / 60.0F;

    UiActions(engine::Engine& engine, FrameRunner runFrame);

    // A Began frame, then an Ended frame at the same screen point.
    void Tap(engine::Vec2 screenPoint);
    // Converted with the main camera; false when the scene has none.
    bool TapWorld(engine::Vec2 worldPoint);
    std::optional<engine::Vec2> WorldToScreen(engine::Vec2 worldPoint) const;
    // A drag from one screen point to another over the given number of Moved frames, then a release.
    void Drag(engine::Vec2 from, engine::Vec2 to, int movedFrames);

    // Every visible, interactable button that shows the text (on itself or below it), carries the
    // binding (with the argument, when given) or sits at the path.
    std::vector<engine::Button*> ButtonsShowing(const std::string& text) const;
    std::vector<engine::Button*> ButtonsBoundTo(const std::string& call,
                                                const nlohmann::json* argument) const;
    std::vector<engine::Button*> ButtonsAt(const std::string& path) const;
    // Taps the centre of the button.
    void Press(const engine::Button& button);

private:
    std::vector<engine::Button*> VisibleButtons() const;

    engine::Engine& engine_;
    FrameRunner runFrame_;
};

}  // namespace engine

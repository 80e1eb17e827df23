// Turns SDL's pointer events into the first touch: the left mouse button, or the first finger on a
// touch screen. Window points go through the letter-box into reference pixels. SDL's mouse events
// synthesised from fingers are ignored, so one finger is never two touches.
#pragma once

#include "platform/core/Math.h"

#include <SDL.h>

namespace engine {

class Input;

class TouchTranslator {
public:
    // windowSize: the window in the same units as its mouse events (points, not drawable pixels).
    void Handle(const SDL_Event& event, Vec2 windowSize, Input& input);

private:
    enum class Owner { None, Mouse, Finger };

    Owner owner_ = Owner::None;
    SDL_TouchID touch_ = 0;
    SDL_FingerID finger_ = 0;
};

}  // namespace engine

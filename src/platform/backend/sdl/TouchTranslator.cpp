/*
 * Follows one pointer at a time from press to release and passes it to Input as Press, Move and
 * Release, or as Cancel when the window loses focus. owner_ records whether the mouse or a finger
 * holds the touch. A press is taken only while it is None, and later events count only if they
 * come from the holder, so a second finger or a click during a touch does nothing.
 */
#include "platform/backend/sdl/TouchTranslator.h"

#include "platform/backend/sdl/Letterbox.h"
#include "platform/input/Input.h"

namespace engine {

void TouchTranslator::Handle(const SDL_Event& event, Vec2 windowSize, Input& input) {
    const Letterbox box(windowSize.x, windowSize.y);
    const auto mousePoint = [&](int x, int y) {
        return box.ToReference({static_cast<float>(x), static_cast<float>(y)});
    };
    // SDL gives finger positions as fractions of the window, so they are scaled up first: x 0.5 in
    // a window 800 wide becomes 400.
    const auto fingerPoint = [&](const SDL_TouchFingerEvent& finger) {
        return box.ToReference({finger.x * windowSize.x, finger.y * windowSize.y});
    };
    // The finger id is compared together with the id of its touch device, since ids from two
    // devices could be equal.
    const auto isOwnFinger = [&](const SDL_TouchFingerEvent& finger) {
        return owner_ == Owner::Finger && finger.touchId == touch_ && finger.fingerId == finger_;
    };

    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                owner_ == Owner::None) {
                owner_ = Owner::Mouse;
                input.Press(mousePoint(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && owner_ == Owner::Mouse &&
                (event.motion.state & SDL_BUTTON_LMASK) != 0) {
                input.Move(mousePoint(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                owner_ == Owner::Mouse) {
                owner_ = Owner::None;
                input.Release(mousePoint(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN:
            if (owner_ == Owner::None) {
                owner_ = Owner::Finger;
                touch_ = event.tfinger.touchId;
                finger_ = event.tfinger.fingerId;
                input.Press(fingerPoint(event.tfinger));
            }
            break;
        case SDL_FINGERMOTION:
            if (isOwnFinger(event.tfinger)) {
                input.Move(fingerPoint(event.tfinger));
            }
            break;
        case SDL_FINGERUP:
            if (isOwnFinger(event.tfinger)) {
                owner_ = Owner::None;
                input.Release(fingerPoint(event.tfinger));
            }
            break;
        case SDL_WINDOWEVENT:
            // A touch that the window can no longer follow must not end as a tap.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && owner_ != Owner::None) {
                // With the owner cleared, the later release of this same pointer matches no
                // holder, so a cancelled touch is not released as well.
                owner_ = Owner::None;
                input.Cancel();
            }
            break;
        default:
            break;
    }
}

}  // namespace engine

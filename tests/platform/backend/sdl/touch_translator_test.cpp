// Mouse and finger events becoming the first touch, through the letter-box, with SDL's touch-made mouse
// events and second fingers left out.
#include "platform/backend/sdl/TouchTranslator.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

// SDL events are built by hand and a case's whole sequence is given to a TouchTranslator; then the
// Input is stepped frame by frame and its first touch compared with the expected one. A press and
// release handled together must still show as Began in one frame and Ended in the next. Mouse
// positions are window pixels, finger positions are fractions of the window, and the expected
// positions are reference pixels.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 state, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    // The mask of buttons held during the move; 0 is a mouse moving with no button down.
    event.motion.state = state;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event FocusLost() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return event;
}

// When touching is false the phase and position are not compared, and what stands there is filler.
struct Frame {
    bool touching;
    TouchPhase phase;
    Vec2 position;
};

struct Case {
    const char* name;
    Vec2 window;
    std::vector<SDL_Event> events;
    std::vector<Frame> frames;  // what each following frame shows
};

TEST(TouchTranslator, FeedsTheFirstTouchInReferencePixels) {
    // A window of 540 by 960 is half the reference size, so (270, 480) becomes (540, 960). In the
    // 540 by 1200 window the picture keeps 960 rows with bars of 120 above and below: y 0.5 is
    // 600, less 120 is 480, doubled 960. The move to y 0.01 is row 12, inside the upper bar, and
    // is held at the picture's edge, 0.
    const Case cases[] = {
        {"mouse click",
         {540, 960},
         {MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480), MouseButton(SDL_MOUSEBUTTONUP, 270, 480)},
         {{true, TouchPhase::Began, {540, 960}}, {true, TouchPhase::Ended, {540, 960}}}},
        {"mouse drag, moves without the button ignored",
         {540, 960},
         {MouseMotion(10, 10, 0), MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100),
          MouseMotion(200, 100, SDL_BUTTON_LMASK)},
         {{true, TouchPhase::Began, {200, 200}}, {true, TouchPhase::Moved, {400, 200}}}},
        {"right button is not a touch",
         {540, 960},
         {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, 0, SDL_BUTTON_RIGHT)},
         {{false, TouchPhase::Began, {}}}},
        {"mouse events made from a finger are ignored",
         {540, 960},
         {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID)},
         {{false, TouchPhase::Began, {}}}},
        {"finger through the bars above and below",
         {540, 1200},
         {Finger(SDL_FINGERDOWN, 7, 0.5F, 0.5F), Finger(SDL_FINGERMOTION, 7, 0.25F, 0.01F)},
         {{true, TouchPhase::Began, {540, 960}}, {true, TouchPhase::Moved, {270, 0}}}},
        {"a second finger changes nothing",
         {540, 960},
         {Finger(SDL_FINGERDOWN, 1, 0.5F, 0.5F), Finger(SDL_FINGERDOWN, 2, 0.1F, 0.1F),
          Finger(SDL_FINGERMOTION, 2, 0.2F, 0.2F), Finger(SDL_FINGERUP, 2, 0.2F, 0.2F)},
         {{true, TouchPhase::Began, {540, 960}}, {true, TouchPhase::Stationary, {540, 960}}}},
        {"the mouse cannot take over a finger's touch",
         {540, 960},
         {Finger(SDL_FINGERDOWN, 1, 0.5F, 0.5F), MouseButton(SDL_MOUSEBUTTONUP, 10, 10),
          Finger(SDL_FINGERUP, 1, 0.5F, 0.5F)},
         {{true, TouchPhase::Began, {540, 960}}, {true, TouchPhase::Ended, {540, 960}}}},
        {"focus lost mid-touch cancels it",
         {540, 960},
         {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), FocusLost(), MouseButton(SDL_MOUSEBUTTONUP, 100, 100)},
         {{true, TouchPhase::Began, {200, 200}},
          {true, TouchPhase::Canceled, {200, 200}},
          {false, TouchPhase::Began, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so a touch that one case leaves held cannot reach the next.
        engine::TouchTranslator translator;
        Input input;
        for (const SDL_Event& event : c.events) {
            translator.Handle(event, c.window, input);
        }
        // No more events arrive from here on; a touch with nothing left to report shows as
        // Stationary, as in the second-finger case.
        for (const Frame& expected : c.frames) {
            input.BeginFrame();
            // Has to stop the test on a mismatch, because GetTouch(0) below needs a touch to be
            // there.
            ASSERT_EQ(input.TouchCount(), expected.touching ? 1 : 0);
            if (expected.touching) {
                EXPECT_EQ(input.GetTouch(0).phase, expected.phase);
                EXPECT_NEAR(input.GetTouch(0).position.x, expected.position.x, 1e-2);
                EXPECT_NEAR(input.GetTouch(0).position.y, expected.position.y, 1e-2);
            }
        }
    }
}

}  // namespace

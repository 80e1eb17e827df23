// The touch model: the number of touches and the first touch's screen position and phase.
// Positions are pixels of the 1080x1920 reference screen, origin at the top left. The backend (mouse,
// finger events) and the automation driver feed it; the game only reads it.
#pragma once

#include "platform/core/Math.h"

#include <deque>
#include <optional>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase phase);
bool ParseTouchPhase(const char* name, TouchPhase& phase);

struct Touch {
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    int TouchCount() const { return hasTouch_ && !hidden_ ? 1 : 0; }
    // The first touch as the world sees it; only valid while TouchCount() > 0. A release that the
    // user interface took arrives here as Canceled, so it never counts as a tap on the ground.
    const Touch& GetTouch(int index) const;
    // The first touch as the finger made it, for the user interface itself.
    const Touch& GetInterfaceTouch(int index) const;
    // This frame's release began or ended on a shown screen-space element, which took it.
    bool ReleaseTakenByInterface() const { return takenByInterface_; }
    // Called by the user interface's hit test in this frame's button step.
    void TakeReleaseForInterface();

    // Events from a pointing device; each press, release or cancel becomes its own frame.
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void Cancel();
    bool FingerDown() const { return fingerDown_; }

    // Sets this frame's touch directly (the driver's touch command).
    void SetTouch(TouchPhase phase, Vec2 position);

    // The next frame's touch exactly as a recording saw it (none: no finger), in place of any events.
    void SetRecordedFrame(const std::optional<Touch>& touch);

    // Called at the start of every frame: turns the queued events into this frame's touch.
    void BeginFrame();
    // This frame's touch as it came in, before anything drawn over the game took it (what a recording
    // keeps).
    std::optional<Touch> FrameTouch() const {
        return hasTouch_ ? std::optional<Touch>(touch_) : std::nullopt;
    }
    // Something drawn over the game (a full-screen advertisement) took this frame's touch.
    void HideTouchThisFrame() { hidden_ = true; }

private:
    enum class EventKind { Press, Move, Release, Cancel };
    struct Event {
        EventKind kind;
        Vec2 position;
    };

    std::deque<Event> events_;
    bool hasDirect_ = false;
    Touch direct_;
    bool hasRecorded_ = false;
    std::optional<Touch> recorded_;
    bool fingerDown_ = false;
    Vec2 pointer_;
    bool hasTouch_ = false;
    bool hidden_ = false;
    bool takenByInterface_ = false;
    Touch touch_;
    Touch worldTouch_;
};

}  // namespace engine

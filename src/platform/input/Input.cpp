/*
 * Turns pointer events into at most one touch per frame. Press, Move, Release and Cancel only
 * queue; BeginFrame then picks the frame's touch, preferring a recorded frame, then a directly set
 * touch, then the queue. What the queue cannot fit into this frame waits for the next. The touch
 * is kept in two forms, so the interface can take a release while the world sees a cancel.
 */
#include "platform/input/Input.h"

#include <array>
#include <cstring>

namespace engine {

namespace {
// Indexed by the TouchPhase value and cast back when parsing, so the order must match the enum:
// "Ended" is 3 in both.
constexpr std::array<const char*, 5> kPhaseNames{"Began", "Moved", "Stationary", "Ended", "Canceled"};
}

const char* TouchPhaseName(TouchPhase phase) {
    return kPhaseNames[static_cast<int>(phase)];
}

bool ParseTouchPhase(const char* name, TouchPhase& phase) {
    for (int i = 0; i < 5; ++i) {
        if (std::strcmp(name, kPhaseNames[i]) == 0) {
            phase = static_cast<TouchPhase>(i);
            return true;
        }
    }
    return false;
}

const Touch& Input::GetTouch(int /*index*/) const {
    return takenByInterface_ ? worldTouch_ : touch_;
}

const Touch& Input::GetInterfaceTouch(int /*index*/) const {
    return touch_;
}

// Only a release can be taken. touch_ itself stays Ended, so GetInterfaceTouch and FrameTouch
// still report what the finger did.
void Input::TakeReleaseForInterface() {
    if (!hasTouch_ || touch_.phase != TouchPhase::Ended) {
        return;
    }
    takenByInterface_ = true;
    worldTouch_ = {touch_.position, TouchPhase::Canceled};
}

void Input::Press(Vec2 position) {
    events_.push_back({EventKind::Press, position});
}

void Input::Move(Vec2 position) {
    events_.push_back({EventKind::Move, position});
}

void Input::Release(Vec2 position) {
    events_.push_back({EventKind::Release, position});
}

// The stored position is not used: BeginFrame reports the cancel at the pointer's position when
// the event is consumed.
void Input::Cancel() {
    events_.push_back({EventKind::Cancel, pointer_});
}

void Input::SetTouch(TouchPhase phase, Vec2 position) {
    hasDirect_ = true;
    direct_ = {position, phase};
}

// The separate flag tells a recorded frame without a finger from no recording at all.
void Input::SetRecordedFrame(const std::optional<Touch>& touch) {
    hasRecorded_ = true;
    recorded_ = touch;
}

void Input::BeginFrame() {
    hidden_ = false;
    takenByInterface_ = false;
    if (hasRecorded_) {
        hasRecorded_ = false;
        hasDirect_ = false;
        events_.clear();
        hasTouch_ = recorded_.has_value();
        if (recorded_) {
            touch_ = *recorded_;
            pointer_ = touch_.position;
        }
        fingerDown_ = hasTouch_ && touch_.phase != TouchPhase::Ended && touch_.phase != TouchPhase::Canceled;
        return;
    }
    // A finger lifted in the previous frame is gone in this one.
    if (hasTouch_ && (touch_.phase == TouchPhase::Ended || touch_.phase == TouchPhase::Canceled)) {
        // Otherwise an empty queue would leave the ended touch in place and report the same
        // release again.
        hasTouch_ = false;
    }
    if (hasDirect_) {
        hasDirect_ = false;
        events_.clear();
        touch_ = direct_;
        pointer_ = direct_.position;
        hasTouch_ = true;
        fingerDown_ = direct_.phase != TouchPhase::Ended && direct_.phase != TouchPhase::Canceled;
        return;
    }
    // Moves are gathered into one Moved frame; a press, release or cancel is a frame of its own.
    bool moved = false;
    // Press, two moves to new positions and a release, all queued together, come out as Began,
    // Moved and Ended over three frames.
    while (!events_.empty()) {
        const Event event = events_.front();
        if (event.kind == EventKind::Move) {
            events_.pop_front();
            if (fingerDown_ && !(event.position == pointer_)) {
                pointer_ = event.position;
                moved = true;
            } else if (!fingerDown_) {
                // With no finger down a move only updates the pointer and makes no touch.
                pointer_ = event.position;
            }
            continue;
        }
        // The event stays at the front of the queue, so the gathered movement is reported before
        // it.
        if (moved) {
            break;
        }
        events_.pop_front();
        // A press while the finger is down, or a release or cancel while it is up, matches no
        // branch and is dropped.
        if (event.kind == EventKind::Press && !fingerDown_) {
            fingerDown_ = true;
            pointer_ = event.position;
            touch_ = {pointer_, TouchPhase::Began};
            hasTouch_ = true;
            return;
        }
        if (event.kind == EventKind::Release && fingerDown_) {
            fingerDown_ = false;
            pointer_ = event.position;
            touch_ = {pointer_, TouchPhase::Ended};
            hasTouch_ = true;
            return;
        }
        if (event.kind == EventKind::Cancel && fingerDown_) {
            fingerDown_ = false;
            touch_ = {pointer_, TouchPhase::Canceled};
            hasTouch_ = true;
            return;
        }
    }
    if (fingerDown_) {
        touch_ = {pointer_, moved ? TouchPhase::Moved : TouchPhase::Stationary};
        hasTouch_ = true;
    }
}

}  // namespace engine

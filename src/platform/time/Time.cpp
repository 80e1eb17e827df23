/*
 * Advances the frame's clocks: a negative frame time counts as zero, and only game time is scaled.
 */
#include "platform/time/Time.h"

namespace engine {

void Time::BeginFrame(float realDeltaTime) {
    unscaledDeltaTime_ = realDeltaTime < 0 ? 0 : realDeltaTime;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    gameTime_ += deltaTime_;
    realTime_ += unscaledDeltaTime_;
}

}  // namespace engine

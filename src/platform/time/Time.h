// Game time: the frame time scaled by the game speed factor (0, 1 or 2), the fixed physics step,
// and the accumulated game time on which waits and delayed destructions run.
#pragma once

namespace engine {

class Time {
public:
    static constexpr float kPhysicsStep = 0.02F;

    // Scaled seconds since the previous frame; inside a physics contact handler, the physics step.
    float DeltaTime() const { return inPhysics_ ? kPhysicsStep : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double GameTime() const { return gameTime_; }
    double RealTime() const { return realTime_; }
    float TimeScale() const { return timeScale_; }
    // The game speed factor.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    void BeginFrame(float realDeltaTime);
    void SetInPhysics(bool inPhysics) { inPhysics_ = inPhysics; }
    bool InPhysics() const { return inPhysics_; }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    float timeScale_ = 1;
    bool inPhysics_ = false;
};

}  // namespace engine

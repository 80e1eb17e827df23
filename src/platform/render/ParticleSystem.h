// A particle effect simulated on game time (frozen at speed 0): play and stop, emission rate, lifetime,
// speed, size and colour over the lifetime (fading out). Particles live in world space.
#pragma once

#include "platform/content/AssetNames.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

class ParticleSystem final : public Component {
public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.1F;
    };

    static void Reflect(TypeBuilder<ParticleSystem>& type);

    void Play();
    // Stops emitting; living particles fade out.
    void Stop();
    bool IsPlaying() const { return playing_; }
    const std::vector<Particle>& Particles() const { return particles_; }

    void Awake() override;
    void Update() override;

    bool playOnAwake = false;
    bool looping = true;
    float duration = 1;       // seconds of emission for an effect that does not loop
    float emissionRate = 20;  // particles per second
    int burst = 0;            // particles emitted at once when it starts playing
    float lifetime = 0.6F;
    float speed = 1;
    float spread = 360;  // degrees around the object's +x axis
    float startSize = 0.2F;
    float endSize = 0.05F;
    float shapeRadius = 0.1F;
    Vec2 gravity;
    Color startColour;
    Color endColour{1, 1, 1, 0};
    PictureName sprite;  // empty: soft round dots
    int sortingOrder = 10;
    int maxParticles = 200;

private:
    void Emit();
    float NextUnit();

    bool playing_ = false;
    float playTime_ = 0;
    float emitAccumulator_ = 0;
    std::uint32_t noise_ = 0x9E3779B9U;
    std::vector<Particle> particles_;
};

}  // namespace engine

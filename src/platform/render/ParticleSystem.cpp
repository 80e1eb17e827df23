// The particle effect's simulation: emission while playing, then motion, growth and fading of every
// living particle, on game time.
#include "platform/render/ParticleSystem.h"

#include "platform/content/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void CheckSettings(const ParticleSystem& system, FieldReader& reader) {
    const auto atLeast = [&reader](const char* field, float value, float minimum, const char* expected) {
        if (value < minimum) {
            PointerScope scope(reader, field);
            reader.Error(expected);
        }
    };
    atLeast("duration", system.duration, 0, "expected 0 seconds or more");
    atLeast("emissionRate", system.emissionRate, 0, "expected 0 particles per second or more");
    atLeast("burst", static_cast<float>(system.burst), 0, "expected 0 particles or more");
    atLeast("maxParticles", static_cast<float>(system.maxParticles), 0, "expected 0 particles or more");
    // Checked apart from the others because zero is refused too: Update divides a particle's age
    // by its lifetime.
    if (system.lifetime <= 0) {
        PointerScope scope(reader, "lifetime");
        reader.Error("expected more than 0 seconds");
    }
}

}  // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& type) {
    type.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burst", &ParticleSystem::burst)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("spread", &ParticleSystem::spread)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("startColour", &ParticleSystem::startColour)
        .Field("endColour", &ParticleSystem::endColour)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("sortingOrder", &ParticleSystem::sortingOrder)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .State("playing", &ParticleSystem::playing_)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Validate(CheckSettings)
        .UpdatesLate();
}

void ParticleSystem::Awake() {
    // Each effect gets its own sequence (copies of one template would otherwise spray alike), still the
    // same from run to run because object ids are.
    const auto id = static_cast<std::uint64_t>(Object().Id());
    // The multiplication spreads neighbouring ids over the whole word, and the upper half is mixed
    // into the starting state.
    noise_ ^= static_cast<std::uint32_t>((id * 0x9E3779B97F4A7C15ULL) >> 32U);
    // A zero state would stay zero through every shift and xor in NextUnit, making all its numbers
    // 0.
    if (noise_ == 0) {
        noise_ = 0x9E3779B9U;
    }
    // Must come after the seeding, as the burst in Play already draws random numbers.
    if (playOnAwake) {
        Play();
    }
}

// A call while already playing changes nothing, so it gives no second burst. After Stop it starts
// afresh, and particles still alive from before remain.
void ParticleSystem::Play() {
    if (playing_) {
        return;
    }
    playing_ = true;
    playTime_ = 0;
    emitAccumulator_ = 0;
    for (int i = 0; i < burst; ++i) {
        Emit();
    }
}

// Ends emission only: Update goes on moving and ageing the living particles until their lifetimes
// run out.
void ParticleSystem::Stop() {
    playing_ = false;
}

// Living particles are aged and moved before new ones are emitted, so a new particle keeps its
// starting place and size until the next update.
void ParticleSystem::Update() {
    const float deltaTime = GetTime().DeltaTime();
    if (deltaTime <= 0) {
        return;
    }
    // The test also does the ageing, which works because erase_if applies it exactly once to each
    // particle. Survivors have an age below their lifetime, so progress below stays under 1.
    std::erase_if(particles_, [deltaTime](Particle& particle) {
        particle.age += deltaTime;
        return particle.age >= particle.lifetime;
    });
    for (Particle& particle : particles_) {
        // Velocity changes first, so this frame's gravity already counts in this frame's movement.
        particle.velocity = particle.velocity + gravity * deltaTime;
        particle.position = particle.position + particle.velocity * deltaTime;
        const float progress = particle.age / particle.lifetime;
        particle.size = startSize + (endSize - startSize) * progress;
    }
    if (!playing_) {
        return;
    }
    // A one-shot effect emits only for the part of this frame that lies within its duration.
    const float emitting = looping ? deltaTime : std::clamp(duration - playTime_, 0.0F, deltaTime);
    // Advanced only after the emitting time was taken from the old value. With duration 1,
    // playTime_ 0.95 and a frame of 0.1, emission covers 0.05 seconds, then 1.05 ends the effect.
    playTime_ += deltaTime;
    // Fractions carry over between frames, so low rates still emit. At 25 per second and frames of
    // 0.1, the first gives 2.5: 2 particles and 0.5 kept; the next reaches 3.
    emitAccumulator_ += std::max(emissionRate, 0.0F) * emitting;
    const float whole = std::floor(emitAccumulator_);
    emitAccumulator_ -= whole;
    // The whole part has already left the accumulator, so particles that find no room are dropped,
    // not owed later. The outer max covers a maxParticles lowered below the living count.
    const auto room = static_cast<float>(std::max(0, maxParticles - static_cast<int>(particles_.size())));
    // The smaller value is picked while still a float, so a huge emission count never reaches the
    // conversion to int.
    const int count = static_cast<int>(std::min(whole, room));
    for (int i = 0; i < count; ++i) {
        Emit();
    }
    if (!looping && playTime_ >= duration) {
        playing_ = false;
    }
}

// Draws three numbers per particle, for radius, angle and heading in that order; reordering them
// changes the effect's repeatable pattern.
void ParticleSystem::Emit() {
    if (static_cast<int>(particles_.size()) >= maxParticles) {
        return;
    }
    const GameObject& object = Object();
    // Uniform over the disc: the square root keeps the centre from crowding.
    const float radius = shapeRadius * std::sqrt(NextUnit());
    const Vec2 offset = math::Rotate({radius, 0}, NextUnit() * 360.0F);
    // Spread is the full angle, centred on the object's rotation: rotation 90 and spread 30 give
    // headings from 75 up to just under 105.
    const float heading = object.Rotation() + (NextUnit() - 0.5F) * spread;
    Particle particle;
    // The object's position is read only at birth; Update does not make particles follow it.
    particle.position = object.Position().XY() + offset;
    particle.velocity = math::Rotate({speed, 0}, heading);
    // Code can set the public field without validation, so a tiny positive lifetime keeps the
    // division in Update defined.
    particle.lifetime = lifetime > 0 ? lifetime : 0.0001F;
    particle.size = startSize;
    particles_.push_back(particle);
}

float ParticleSystem::NextUnit() {
    // xorshift32: a few operations per number, and a sequence of this effect alone.
    noise_ ^= noise_ << 13U;
    noise_ ^= noise_ >> 17U;
    noise_ ^= noise_ << 5U;
    // The upper 24 bits fit a float exactly, so the result runs from 0 to 16777215/16777216 and
    // never reaches 1.
    return static_cast<float>(noise_ >> 8U) * (1.0F / 16777216.0F);
}

}  // namespace engine

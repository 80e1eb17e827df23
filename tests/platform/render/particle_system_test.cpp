// The particle effect: play, stop and emission over game time, where particles start and how they
// move, the particle cap, and that it draws nothing from the game's random sequence.
#include "support/TestSupport.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using nlohmann::json;
using testsupport::Step;

// An effect on "Effect" at (3, 4), turned 90 degrees so that its +x axis points up.
std::unique_ptr<engine::Engine> EngineWithEffect(const json& fields) {
    auto engine = testsupport::MakeEngine();
    json component = fields;
    // The type goes in last, on a copy of the fields, so a test passes just the settings it
    // depends on and a "type" key among them would be overwritten.
    component["type"] = "ParticleSystem";
    testsupport::LoadScene(
        *engine,
        {{"objects",
          {{{"name", "Effect"}, {"position", {3, 4}}, {"rotation", 90}, {"components", {component}}}}}});
    return engine;
}

engine::ParticleSystem& Effect(engine::Engine& engine) {
    return testsupport::Get<engine::ParticleSystem>(engine, "Effect");
}

// Runs an operation by its registered name instead of calling the method, so these tests also
// cover the registration. The ASSERT returns from this helper alone: with a missing name the test
// is marked failed but carries on after the call.
void Invoke(engine::Engine& engine, engine::Component& component, const char* operation) {
    const engine::OperationInfo* op = engine.Types().Find(component.Kind())->FindOperation(operation);
    ASSERT_NE(op, nullptr) << operation;
    op->invoke(component, nullptr);
}

TEST(ParticleSystemTest, PlayEmitsTheBurstThenTheRateAndStopLetsParticlesAgeOut) {
    auto engine = EngineWithEffect({{"burst", 3}, {"emissionRate", 8}, {"lifetime", 2}});
    engine::ParticleSystem& effect = Effect(*engine);
    // Time passes before Play without any particle appearing, because this effect does not ask for
    // playOnAwake.
    Step(*engine, 2, 0.25F);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_TRUE(effect.Particles().empty());

    Invoke(*engine, effect, "Play");
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(effect.Particles().size(), 3U);
    // Four steps of 0.25 s make one second, so a rate of 8 adds 8 particles to the burst of 3. The
    // burst is 1 s old by then, inside its lifetime of 2 s.
    Step(*engine, 4, 0.25F);
    EXPECT_EQ(effect.Particles().size(), 3U + 8U);

    Invoke(*engine, effect, "Stop");
    EXPECT_FALSE(effect.IsPlaying());
    // The burst is now 1.25 s old, so none has expired; a count still at 11 shows that Stop ends
    // emission without removing live particles.
    Step(*engine, 1, 0.25F);
    EXPECT_EQ(effect.Particles().size(), 11U);
    // Eight more steps bring the time since Stop to 2.25 s, longer than the 2 s lifetime, so even
    // the last particle emitted has aged out.
    Step(*engine, 8, 0.25F);
    EXPECT_TRUE(effect.Particles().empty());
}

TEST(ParticleSystemTest, AOneShotEffectPlaysOnAwakeAndStopsEmittingAfterItsDuration) {
    auto engine = EngineWithEffect({{"playOnAwake", true},
                                    {"looping", false},
                                    {"duration", 0.5},
                                    {"emissionRate", 8},
                                    {"lifetime", 10}});
    engine::ParticleSystem& effect = Effect(*engine);
    EXPECT_TRUE(effect.IsPlaying());
    // One step of 0.25 s at 8 per second gives 2 particles; the second step reaches the duration
    // of 0.5 s and brings the total to 4.
    Step(*engine, 1, 0.25F);
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(effect.Particles().size(), 2U);
    Step(*engine, 1, 0.25F);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_EQ(effect.Particles().size(), 4U);
    // The 10 s lifetime outlasts the whole test, so an unchanged count can only mean that nothing
    // more was emitted, not that new particles replaced expired ones.
    Step(*engine, 4, 0.25F);
    EXPECT_EQ(effect.Particles().size(), 4U);
}

TEST(ParticleSystemTest, OneLongFrameEmitsOnlyWithinTheDuration) {
    auto engine = EngineWithEffect({{"playOnAwake", true},
                                    {"looping", false},
                                    {"duration", 0.5},
                                    {"emissionRate", 8},
                                    {"lifetime", 10}});
    // The frame runs 1.5 s past the duration. Emission counts just the first 0.5 s of it, 0.5 x 8
    // = 4 particles, where the full frame would give 16.
    Step(*engine, 1, 2.0F);
    EXPECT_EQ(Effect(*engine).Particles().size(), 4U);
}

TEST(ParticleSystemTest, IsFrozenAtGameSpeedZero) {
    auto engine =
        EngineWithEffect({{"playOnAwake", true}, {"emissionRate", 8}, {"lifetime", 10}, {"speed", 1}});
    engine::ParticleSystem& effect = Effect(*engine);
    Step(*engine, 2, 0.25F);
    // A copy, not a reference: the comparison below needs the state from before the freeze, while
    // Particles() shows the current one.
    const std::vector<engine::ParticleSystem::Particle> before = effect.Particles();
    ASSERT_EQ(before.size(), 4U);

    engine->GetTime().SetTimeScale(0);
    Step(*engine, 10, 0.25F);
    EXPECT_TRUE(effect.IsPlaying());
    ASSERT_EQ(effect.Particles().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Exact equality is intended here: with no game time passing, not even a rounding
        // difference is allowed.
        EXPECT_EQ(effect.Particles()[i].position, before[i].position);
        EXPECT_EQ(effect.Particles()[i].age, before[i].age);
    }
}

// Gravity acts along the world's axes: turned with the object, (1, 0) would push up instead of
// sideways. Velocity is updated before position, so x moves by 0.25 x 0.25 = 0.0625 and y by 2 x
// 0.25 = 0.5 from (3, 4). The start radius of 0.1 is the remaining scatter.
TEST(ParticleSystemTest, ParticlesStartAtTheObjectAndFlyAlongItsXAxisWithGravity) {
    auto engine = EngineWithEffect({{"burst", 20},
                                    {"emissionRate", 0},
                                    {"spread", 0},
                                    {"speed", 2},
                                    {"shapeRadius", 0.1},
                                    {"gravity", {1, 0}},
                                    {"lifetime", 1},
                                    {"startSize", 0.4},
                                    {"endSize", 0.2}});
    engine::ParticleSystem& effect = Effect(*engine);
    effect.Play();
    Step(*engine, 1, 0.25F);
    ASSERT_EQ(effect.Particles().size(), 20U);
    for (const auto& particle : effect.Particles()) {
        // Velocity (0, 2) turned up the +x axis, plus 0.25 s of gravity; then 0.25 s of flight.
        EXPECT_NEAR(particle.velocity.x, 0.25F, 1e-4);
        EXPECT_NEAR(particle.velocity.y, 2.0F, 1e-4);
        const engine::Vec2 fromStart = particle.position - engine::Vec2{3.0625F, 4.5F};
        EXPECT_LE(fromStart.Length(), 0.1F + 1e-4F);
        // A quarter of the lifetime has passed, so the size is a quarter of the way from 0.4 to
        // 0.2.
        EXPECT_NEAR(particle.size, 0.35F, 1e-5);
    }
}

// The spread is the full angle, half to each side of the object's x axis: 90 degrees around a
// heading of 90 gives 45 to 135. Nothing is stepped, so the headings are those given at emission.
TEST(ParticleSystemTest, DirectionsStayWithinTheSpreadAroundTheXAxis) {
    auto engine =
        EngineWithEffect({{"burst", 100}, {"emissionRate", 0}, {"spread", 90}, {"maxParticles", 100}});
    engine::ParticleSystem& effect = Effect(*engine);
    effect.Play();
    float lowest = 360;
    float highest = -360;
    for (const auto& particle : effect.Particles()) {
        const float heading = engine::math::LookAngle(particle.velocity);
        lowest = std::min(lowest, heading);
        highest = std::max(highest, heading);
    }
    EXPECT_GE(lowest, 45.0F - 1e-3F);
    EXPECT_LE(highest, 135.0F + 1e-3F);
    EXPECT_GT(highest - lowest, 45.0F);  // the spread is used, not one fixed direction
}

TEST(ParticleSystemTest, NeverHoldsMoreThanMaxParticles) {
    auto engine =
        EngineWithEffect({{"burst", 50}, {"emissionRate", 1000}, {"lifetime", 10}, {"maxParticles", 20}});
    engine::ParticleSystem& effect = Effect(*engine);
    effect.Play();
    // The cap cuts the burst of 50 itself. The steps below then ask for 1250 more within 1.25 s,
    // and the 10 s lifetime frees no places meanwhile.
    EXPECT_EQ(effect.Particles().size(), 20U);
    Step(*engine, 5, 0.25F);
    EXPECT_EQ(effect.Particles().size(), 20U);
}

TEST(ParticleSystemTest, SpraysTheSameEveryRunWithoutDrawingFromTheGamesRandom) {
    const json fields = {{"playOnAwake", true}, {"burst", 5}, {"emissionRate", 8}, {"lifetime", 10}};
    auto first = EngineWithEffect(fields);
    auto second = EngineWithEffect(fields);
    Step(*first, 4, 0.25F);
    Step(*second, 4, 0.25F);
    ASSERT_EQ(Effect(*first).Particles().size(), Effect(*second).Particles().size());
    for (std::size_t i = 0; i < Effect(*first).Particles().size(); ++i) {
        EXPECT_EQ(Effect(*first).Particles()[i].position, Effect(*second).Particles()[i].position);
    }

    // An engine without an effect, stepped equally, serves as the reference: if the effect had
    // drawn from the game's sequence, the next values of the two engines would differ.
    auto untouched = testsupport::MakeEngine();
    Step(*untouched, 4, 0.25F);
    EXPECT_EQ(first->GetRandom().Value(), untouched->GetRandom().Value());
}

}  // namespace

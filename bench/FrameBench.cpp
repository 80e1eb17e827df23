// One frame of game logic (input, starts, physics steps with their contacts, updates, sequences,
// destruction) in the stress scene, for 100 to 10,000 enemies with 60 defenders. Frames are 1/60 s,
// so five frames in six run one physics step, as on a 60 Hz display. The counters show that the enemies
// keep walking and the defenders keep firing while the frames are measured.
#include "BenchEngine.h"
#include "StressScene.h"

#include "level/FloatingEffect.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrameTime = 1.0F / 60.0F;
// Long enough for every defender to have chosen a target and fired.
constexpr int kSettleFrames = 180;

void BM_Frame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    auto engine = bench::MakeGameEngine();
    bench::StressScene scene(*engine, enemies);
    for (int i = 0; i < kSettleFrames; ++i) {
        engine->Frame(kFrameTime);
    }
    scene.Mark();
    long steps = 0;
    for (auto _ : state) {
        engine->Frame(kFrameTime);
        steps += engine->GetPhysics().StepsRun();
    }
    int beams = 0;
    for (const engine::LineRenderer* line : engine->GetScene().FindAll<engine::LineRenderer>()) {
        beams += line->Enabled() ? 1 : 0;
    }
    state.SetComplexityN(enemies);
    state.counters["enemies"] = scene.EnemiesAlive();
    state.counters["walking"] = scene.EnemiesMovedSinceMark();
    // What the defenders have in the air at the end: fire streams, toxic clouds, frost shells, drones,
    // and electric beams switched on.
    state.counters["streams"] = scene.ProjectilesAlive("Fire");
    state.counters["clouds"] = scene.ProjectilesAlive("ToxicPro");
    state.counters["shells"] = scene.ProjectilesAlive("DeceleratorPro");
    state.counters["drones"] = scene.ProjectilesAlive("Kami");
    state.counters["beams"] = beams;
    state.counters["contacts"] = static_cast<double>(engine->GetPhysics().ContactCount());
    // The CPU time of one frame divided by the enemies, shown in seconds per enemy.
    state.counters["per_enemy"] =
        benchmark::Counter(static_cast<double>(enemies),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["steps/frame"] =
        static_cast<double>(steps) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

BENCHMARK(BM_Frame)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// What the battlefield feedback costs: 500 enemies with every enemy's and defender's feedback switched on
// (the shipped content) or off, with no kills (hit flashes only) or one enemy killed and replaced every
// frame, so that 60 kills a second keep about fifty "+N" pop-ups and thirty death puffs alive.
void BM_FrameFeedback(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    const bool feedback = state.range(1) != 0;
    const bool kills = state.range(2) != 0;
    auto engine = bench::MakeGameEngine();
    bench::StressScene scene(*engine, enemies);
    scene.SetFeedback(feedback);
    for (int i = 0; i < kSettleFrames; ++i) {
        if (kills) {
            scene.KillAndReplaceOne();
        }
        engine->Frame(kFrameTime);
    }
    for (auto _ : state) {
        if (kills) {
            scene.KillAndReplaceOne();
        }
        engine->Frame(kFrameTime);
    }
    state.counters["enemies"] = scene.EnemiesAlive();
    state.counters["kills"] = scene.Kills();
    state.counters["effects"] =
        static_cast<double>(engine->GetScene().FindAll<game::FloatingEffect>().size());
}

BENCHMARK(BM_FrameFeedback)
    ->ArgNames({"enemies", "feedback", "kills"})
    ->Args({500, 0, 0})
    ->Args({500, 1, 0})
    ->Args({500, 0, 1})
    ->Args({500, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// One frame of game logic (input, starts, physics steps with their contacts, updates, sequences,
// destruction) in the stress scene, for 100, 500 and 2,000 enemies with 60 defenders. Frames are 1/60 s,
// so five frames in six run one physics step, as on a 60 Hz display. The counters show that the enemies
// keep walking and the defenders keep firing while the frames are measured.
#include "BenchEngine.h"
#include "StressScene.h"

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
    state.counters["steps/frame"] =
        static_cast<double>(steps) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

BENCHMARK(BM_Frame)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();

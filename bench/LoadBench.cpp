// Scene loads and the start of the game, headless.
// - BM_LoadLevel/LevelN: one level scene replacing the one before (its file read and parsed, its objects
//   built and woken) and the first frame after it, in which every component starts: what a level
//   change costs once the templates are known, as every change after the game's first.
// - BM_FirstLoadLevel/LevelN: the same in a fresh engine, so the templates are read and parsed too.
// - BM_StartToMainMenu: from nothing to the first drawn main-menu frame: the engine made and set up as
//   the pathguard program does, the main menu loaded, one frame, and its render list built and drawn by
//   a software canvas (fonts, pictures and text made on the way), as a headless screenshot draws.
#include "BenchEngine.h"
#include "SoftwareCanvas.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr float kFrameTime = 1.0F / 60.0F;

void LoadAndStart(engine::Engine& engine, const std::string& scene) {
    if (!engine.GetSceneManager().LoadNow(scene)) {
        throw std::runtime_error("the scene " + scene + " does not load");
    }
    engine.Frame(kFrameTime);
}

void BM_LoadLevel(benchmark::State& state, const std::string& level) {
    auto engine = bench::MakeGameEngine();
    LoadAndStart(*engine, level);
    for (auto _ : state) {
        LoadAndStart(*engine, level);
    }
    state.counters["objects"] = static_cast<double>(engine->GetScene().AllObjects().size());
}

void BM_FirstLoadLevel(benchmark::State& state, const std::string& level) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = bench::MakeGameEngine();
        state.ResumeTiming();
        LoadAndStart(*engine, level);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}

void BM_StartToMainMenu(benchmark::State& state) {
    std::size_t drawn = 0;
    for (auto _ : state) {
        auto engine = bench::MakeGameEngine();
        LoadAndStart(*engine, "MainMenu");
        auto canvas = std::make_unique<bench::SoftwareCanvas>(*engine);
        if (!canvas->Ok()) {
            state.SkipWithError(canvas->Error().c_str());
            break;
        }
        drawn = canvas->Draw();
        // Tearing down is not part of the start.
        state.PauseTiming();
        canvas.reset();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(drawn);
}

}  // namespace

int main(int argc, char** argv) {
    for (const std::string& level : bench::LevelsPresent()) {
        benchmark::RegisterBenchmark(("BM_LoadLevel/" + level).c_str(), BM_LoadLevel, level)
            ->Unit(benchmark::kMillisecond);
    }
    for (const std::string& level : bench::LevelsPresent()) {
        benchmark::RegisterBenchmark(("BM_FirstLoadLevel/" + level).c_str(), BM_FirstLoadLevel, level)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_StartToMainMenu", BM_StartToMainMenu)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

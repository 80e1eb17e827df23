// Frames per second of the software renderer (SDL's, into a 540x960 surface, as headless screenshots
// are drawn) on the busiest level: every level present is played by the bot for its first 90 seconds,
// the render list is counted every second, and the level and moment with the longest list are played
// again and drawn. Each measured draw builds the render list from the scene and rasterises it; the game
// runs one frame between draws (not measured), so enemies, projectiles and particles keep moving.
// The building of the render list is also measured alone, at fixed moments of two levels.
#include "BenchEngine.h"
#include "SoftwareCanvas.h"

#include "app/Bot.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderListBuilder.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/UiActions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr double kSurveySeconds = 90;

struct Moment {
    std::string level;
    double gameSeconds = 0;
    std::size_t items = 0;
};

// What a render list asks of the backend: its items, the quads lying wholly outside the reference
// screen, and the texture batches (runs of items that draw from one texture; every text is a texture of
// its own, untextured quads and lines share the null texture).
struct ListCounts {
    std::size_t items = 0;
    std::size_t offScreen = 0;
    std::size_t batches = 0;
};

ListCounts Count(const engine::RenderList& list) {
    constexpr float kScreenWidth = 1080;
    constexpr float kScreenHeight = 1920;
    ListCounts counts;
    counts.items = list.Items().size();
    std::string texture = "\n";  // matches nothing
    for (const engine::DrawItem& item : list.Items()) {
        std::string current;
        if (item.kind == engine::DrawItem::Kind::Quad) {
            const auto& corners = item.quad.corners;
            float left = corners[0].x;
            float right = left;
            float top = corners[0].y;
            float bottom = top;
            for (const engine::Vec2& corner : corners) {
                left = std::min(left, corner.x);
                right = std::max(right, corner.x);
                top = std::min(top, corner.y);
                bottom = std::max(bottom, corner.y);
            }
            if (right < 0 || left > kScreenWidth || bottom < 0 || top > kScreenHeight) {
                ++counts.offScreen;
            }
            current =
                item.quad.ellipse || item.quad.cornerRadius > 0 ? std::string() : item.quad.picture.Name();
        } else if (item.kind == engine::DrawItem::Kind::Text) {
            current = "\t" + item.text.text;
            texture.clear();  // a text never shares its texture with the item before it
        }
        if (current != texture) {
            ++counts.batches;
            texture = current;
        }
    }
    return counts;
}

std::size_t RenderItems(engine::Engine& engine) {
    engine::RenderList list;
    engine::RenderListBuilder::Build(engine, list);
    return list.Items().size();
}

// Plays the level with the bot until the game clock passes untilSeconds; onSecond is told each whole
// second of game time on the way.
template <class OnSecond>
void Play(engine::Engine& engine, app::Bot& bot, const std::string& level, double untilSeconds,
          OnSecond onSecond) {
    if (!engine.GetSceneManager().LoadNow(level)) {
        throw std::runtime_error("the level " + level + " does not load");
    }
    engine.GetTime().SetTimeScale(1);
    const double start = engine.GetTime().GameTime();
    double nextSecond = 1;
    while (engine.GetTime().GameTime() - start < untilSeconds) {
        const double before = engine.GetTime().GameTime();
        engine.Frame(engine::UiActions::kFrameTime);
        bot.Act();
        const double played = engine.GetTime().GameTime() - start;
        if (played >= nextSecond) {
            onSecond(played);
            nextSecond = static_cast<double>(static_cast<long>(played)) + 1;
        }
        if (engine.GetTime().GameTime() == before && engine.GetTime().TimeScale() == 0) {
            break;  // won or lost: the game stands still
        }
    }
}

const Moment& Busiest() {
    static const Moment busiest = [] {
        Moment best;
        for (const std::string& level : bench::LevelsPresent()) {
            auto engine = bench::MakeGameEngine();
            app::Bot bot(*engine, app::Bot::Kind::Builder);
            Play(*engine, bot, level, kSurveySeconds, [&](double played) {
                const std::size_t items = RenderItems(*engine);
                if (items > best.items) {
                    best = {level, played, items};
                }
            });
        }
        return best;
    }();
    return busiest;
}

void BM_DrawBusiestLevel(benchmark::State& state) {
    const Moment& moment = Busiest();
    if (moment.level.empty()) {
        state.SkipWithError("no level to draw");
        return;
    }
    auto engine = bench::MakeGameEngine();
    app::Bot bot(*engine, app::Bot::Kind::Builder);
    Play(*engine, bot, moment.level, moment.gameSeconds, [](double) {});
    bench::SoftwareCanvas canvas(*engine);
    if (!canvas.Ok()) {
        state.SkipWithError(canvas.Error().c_str());
        return;
    }
    canvas.Draw();  // pictures and labels are made on the first draw
    std::size_t items = 0;
    double submissions = 0;
    double switches = 0;
    double groundRedraws = 0;
    for (auto _ : state) {
        items = canvas.Draw();
        const auto& sent = canvas.Sent();
        submissions += static_cast<double>(sent.submissions);
        switches += static_cast<double>(sent.textureSwitches);
        groundRedraws += sent.groundRedrawn ? 1 : 0;
        state.PauseTiming();
        engine->Frame(engine::UiActions::kFrameTime);
        state.ResumeTiming();
    }
    state.SetLabel(moment.level + " at " + std::to_string(static_cast<int>(moment.gameSeconds)) + " s");
    const ListCounts counts = Count(canvas.List());
    state.counters["items"] = static_cast<double>(items);
    state.counters["offscreen"] = static_cast<double>(counts.offScreen);
    state.counters["batches"] = static_cast<double>(counts.batches);
    // What the canvas sent to SDL per draw: geometry submissions (the kept ground picture's copy counts
    // as one, its redraws too) and the texture switches between them; how many draws drew the ground
    // again, and how many of the list's quads the ground showed in the last draw.
    const auto draws = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["submissions"] = submissions / draws;
    state.counters["switches"] = switches / draws;
    state.counters["groundRedraws"] = groundRedraws;
    state.counters["groundQuads"] = static_cast<double>(canvas.Sent().groundQuads);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_DrawBusiestLevel)->Unit(benchmark::kMillisecond);

// Building the render list alone, without rasterising it, at two busy moments of the bot's games: the
// walk over the scene, the sorting and the items' conversion to screen pixels. The game stands still at
// that moment, so every build does the same work and the figures do not depend on how many were made.
void BM_BuildRenderList(benchmark::State& state, const std::string& level, double gameSeconds) {
    auto engine = bench::MakeGameEngine();
    app::Bot bot(*engine, app::Bot::Kind::Builder);
    Play(*engine, bot, level, gameSeconds, [](double) {});
    engine::RenderList list;
    for (auto _ : state) {
        engine::RenderListBuilder::Build(*engine, list);
        benchmark::DoNotOptimize(list.Items().data());
    }
    state.counters["items"] = static_cast<double>(list.Items().size());
}

BENCHMARK_CAPTURE(BM_BuildRenderList, Level9_at_89s, std::string("Level9"), 89.0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildRenderList, Level11_at_56s, std::string("Level11"), 56.0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Peak resident memory of the game while the bot plays a level: for every level present, the release
// pathguard program is started with `--autoplay LEVEL` (the bot plays it to its end, headless) and its
// peak resident set is read from the operating system when it ends (wait4's ru_maxrss). The level's
// object count after loading is shown beside it, so the largest level can be told.
#include "BenchEngine.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;  // NOLINT: the environment handed on to the game

namespace {

struct Played {
    std::string line;  // the game's answer line
    long peakKilobytes = 0;
    bool ok = false;
};

Played PlayInOwnProcess(const std::string& level) {
    Played played;
    // A fresh folder every time: one left by a crashed run would bring its saved progress along.
    std::string pattern = (std::filesystem::temp_directory_path() / "pathguard-memory-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return played;
    }
    const std::filesystem::path data = pattern;
    int output[2];
    if (pipe(output) != 0) {
        return played;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    std::vector<std::string> args = {
        PATHGUARD_BINARY, "--autoplay", level, "--content", bench::ContentDir().string(),
        "--data-dir",     data.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, PATHGUARD_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t n = 0; (n = read(output[0], buffer, sizeof buffer)) > 0;) {
            played.line.append(buffer, static_cast<std::size_t>(n));
        }
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) == child) {
            played.peakKilobytes = usage.ru_maxrss;  // kilobytes on Linux
            played.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    close(output[0]);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return played;
}

std::size_t ObjectsAfterLoading(const std::string& level) {
    auto engine = bench::MakeGameEngine();
    engine->GetSceneManager().LoadNow(level);
    return engine->GetScene().AllObjects().size();
}

void BM_PeakResidentWhilePlaying(benchmark::State& state, const std::string& level) {
    Played played;
    for (auto _ : state) {
        played = PlayInOwnProcess(level);
    }
    if (!played.ok) {
        state.SkipWithError(("the game did not play " + level + " to its end").c_str());
        return;
    }
    const auto answer = nlohmann::json::parse(played.line, nullptr, false);
    state.counters["peakMB"] = static_cast<double>(played.peakKilobytes) / 1024.0;
    state.counters["objects"] = static_cast<double>(ObjectsAfterLoading(level));
    if (answer.is_object()) {
        state.counters["gameSeconds"] = answer.value("gameSeconds", 0.0);
        state.SetLabel(answer.value("result", std::string("?")));
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const std::string& level : bench::LevelsPresent()) {
        benchmark::RegisterBenchmark(("BM_PeakResidentWhilePlaying/" + level).c_str(),
                                     BM_PeakResidentWhilePlaying, level)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

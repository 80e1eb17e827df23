/*
 * Records games and plays them back. StartRecording gives the caller a recorder that writes to a
 * chosen file, to the data folder, to both or to neither. RunReplay loads a recording, refuses it
 * on a version or content mismatch, builds a fresh engine with the recorded seed and lets a
 * ReplayPlayer drive that engine's frames, headless or in a window. Both modes feed a LevelWatch
 * from the engine after played frames; Report then prints its line and turns the player's status
 * into the exit status.
 */
#include "app/Replays.h"

#include "app/Devices.h"
#include "game/GameSetup.h"
#include "level/UIEnvironment.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/HeadlessRenderer.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderListBuilder.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>

namespace app {

namespace {

// Two runs of replays fit in the data folder whatever happens: about five hours of windowed play each.
constexpr std::uintmax_t kKeptReplayBytes = 32U << 20U;
constexpr double kTargetFrameSeconds = 1.0 / 60.0;
constexpr std::array kSpeeds{1, 2, 4};

// Follows the levels a replay plays, as the autoplay line reports them: the last level seen, its
// counts, and how it ended.
class LevelWatch {
public:
    // Called after played frames. A scene without a UIEnvironment changes nothing, so a replay
    // that ends in such a scene still reports the last level it played.
    void Observe(engine::Engine& engine) {
        const auto* hud = engine.GetScene().FindFirst<game::UIEnvironment>();
        if (hud == nullptr) {
            return;
        }
        const std::string& scene = engine.GetSceneManager().ActiveSceneName();
        if (scene != level_) {
            level_ = scene;
            result_ = "unfinished";
        }
        if (result_ != "unfinished") {
            return;  // the end screen is up: its counts stay as they were when it came
        }
        health_ = hud->GetHealthText();
        coins_ = hud->GetCoinText();
        if (hud->winScreen && hud->winScreen->ActiveInHierarchy()) {
            result_ = "win";
        } else if (hud->loseScreen && hud->loseScreen->ActiveInHierarchy()) {
            result_ = "lose";
            health_ = 0;  // the label keeps its last positive value; the base has fallen
        }
    }
    // If no level was ever observed, the active scene's name stands in, with result "none" and
    // zero counts. "match" needs the status Finished, so a replay left midway gives false.
    nlohmann::json Line(engine::Engine& engine, const engine::ReplayPlayer& player) const {
        nlohmann::json line;
        line["level"] = level_.empty() ? engine.GetSceneManager().ActiveSceneName() : level_;
        line["result"] = level_.empty() ? "none" : result_;
        line["health"] = health_;
        line["coins"] = coins_;
        line["frames"] = player.Frame();
        line["digests"] = player.DigestsChecked();
        line["match"] = player.GetStatus() == engine::ReplayPlayer::Status::Finished;
        return line;
    }

private:
    std::string level_;
    std::string result_ = "unfinished";
    int health_ = 0;
    int coins_ = 0;
};

// Returns false when there is no data folder or the file cannot be attached. The folder steps
// report failure through code instead of throwing, and code is not examined: Attach decides
// whether the replay is kept.
bool KeepDataFolderReplay(engine::ReplayRecorder& recorder, const Options& options, engine::Log& log) {
    if (options.dataDir.empty()) {
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(options.dataDir) / "replays";
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    // The previous run's file moves aside, replacing an older last.pgr, before Attach takes the
    // name current.pgr for this run.
    if (std::filesystem::exists(folder / "current.pgr", code)) {
        std::filesystem::rename(folder / "current.pgr", folder / "last.pgr", code);
    }
    std::string error;
    if (!recorder.Attach(folder / "current.pgr", error, kKeptReplayBytes)) {
        log.Write("This game is not kept as a replay: " + error);
        return false;
    }
    return true;
}

// The refusal of a replay this build cannot play faithfully; empty when it can.
std::string Refusal(const engine::ReplayFile& replay, const Options& options) {
    // The versions must be equal as strings, so a newer build refuses the file just as an older
    // one does. The content folder is digested only once the version fits.
    if (replay.header.version != PATHGUARD_VERSION) {
        return "the replay was recorded by Pathguard " + replay.header.version + "; this is " +
               PATHGUARD_VERSION + ", which may play it differently";
    }
    const std::string content = engine::ReplayFile::ContentDigest(options.contentDir);
    if (replay.header.content != content) {
        return "the replay was recorded with other content (digest " + replay.header.content +
               ", the folder " + options.contentDir + " has " + content + ")";
    }
    return {};
}

// Departed gives 3 and Failed gives 1, each with the player's message on standard error.
// Everything else gives 0, including Playing, the status left when the window is closed early.
int Report(const nlohmann::json& line, const engine::ReplayPlayer& player) {
    std::cout << line.dump() << '\n' << std::flush;
    switch (player.GetStatus()) {
        case engine::ReplayPlayer::Status::Departed:
            std::cerr << "pathguard: " << player.Message() << '\n';
            return kReplayDeparted;
        case engine::ReplayPlayer::Status::Failed:
            std::cerr << "pathguard: " << player.Message() << '\n';
            return 1;
        default:
            return 0;
    }
}

// Builds its own render list from the engine's present state, so the picture shows the game as the
// last played frame left it.
bool SaveScreenshot(engine::Engine& engine, engine::Renderer& renderer, const std::string& path) {
    engine::RenderList list;
    engine::RenderListBuilder::Build(engine, list);
    std::string error;
    if (!renderer.SaveScreenshot(list, path, error)) {
        std::cerr << "pathguard: --screenshot: " << error << '\n';
        return false;
    }
    return true;
}

int PlayHeadless(engine::Engine& engine, engine::ReplayPlayer& player, const Options& options) {
    LevelWatch watch;
    const auto frame = [&engine](float dt) { engine.Frame(dt); };
    while (player.Advance(frame) == engine::ReplayPlayer::Status::Playing) {
        watch.Observe(engine);
    }
    // The Advance that ends the loop skips the observation inside it, so a win or loss in the last
    // frame is picked up here.
    watch.Observe(engine);
    const int status = Report(watch.Line(engine, player), player);
    if (!options.screenshot.empty()) {
        engine::HeadlessRenderer renderer(
            engine::CanvasAssets::FromContent(engine.Content(), engine.GetLog()));
        if (!SaveScreenshot(engine, renderer, options.screenshot)) {
            // A failed screenshot only turns success into 1; a replay that departed keeps its 3.
            return status == 0 ? 1 : status;
        }
    }
    return status;
}

// At the recording's own pace: each drawn frame plays the recorded frames whose time has come, scaled
// by the chosen speed. Space or P pauses, 1, 2 and 4 choose the speed; at the end the last frame stays
// until the window is closed (or, with --screenshot, is saved and the program ends).
int PlayWindowed(engine::Engine& engine, engine::ReplayPlayer& player, const Options& options) {
    auto window = OpenWindow(engine, options);
    if (!window) {
        return 1;
    }
    const auto audio = OpenAudio(engine);
    LevelWatch watch;
    bool open = true;
    bool paused = false;
    int speed = 1;
    double due = 0;  // recorded seconds that may be played now
    auto last = std::chrono::steady_clock::now();
    const auto frame = [&engine](float dt) { engine.Frame(dt); };
    bool reported = false;
    int status = 0;
    while (open) {
        engine::Input ignored;  // the recording's touches are the only ones
        open = window->PumpEvents(ignored);
        for (const SDL_Keycode key : window->TakeKeys()) {
            if (key == SDLK_SPACE || key == SDLK_p) {
                paused = !paused;
            }
            for (const int choice : kSpeeds) {
                // SDL's digit key codes follow one another, so SDLK_0 + 2 is SDLK_2.
                if (key == SDLK_0 + choice) {
                    speed = choice;
                }
            }
        }
        const auto now = std::chrono::steady_clock::now();
        // A stall counts as at most 0.25 s: after 2 s without a pass, speed 4 adds 1 recorded
        // second, not 8. last moves on during a pause too, so paused time is not caught up
        // afterwards.
        const double wall = std::min(std::chrono::duration<double>(now - last).count(), 0.25);
        last = now;
        if (!paused && player.GetStatus() == engine::ReplayPlayer::Status::Playing) {
            due += wall * speed;
            // The rest carries over to the next pass: 0.010 s at speed 4 makes 0.040 due, so with
            // recorded frames of 0.016 two are played and 0.008 stays. The status is tested each
            // time because Advance can end the replay.
            while (player.GetStatus() == engine::ReplayPlayer::Status::Playing &&
                   due >= player.NextFrameTime()) {
                due -= player.NextFrameTime();
                player.Advance(frame);
                watch.Observe(engine);
            }
        }
        // The window stays open after the end, so reported keeps the line from being printed again
        // on every later pass.
        if (player.GetStatus() != engine::ReplayPlayer::Status::Playing && !reported) {
            reported = true;
            watch.Observe(engine);
            status = Report(watch.Line(engine, player), player);
            if (!options.screenshot.empty()) {
                if (!SaveScreenshot(engine, *window, options.screenshot) && status == 0) {
                    status = 1;
                }
                break;
            }
        }
        engine::RenderList list;
        engine::RenderListBuilder::Build(engine, list);
        window->Draw(list);
        window->PaceFrame(kTargetFrameSeconds);
    }
    // The window was closed before the replay ended: the line still comes out, with the counts
    // reached so far.
    if (!reported) {
        watch.Observe(engine);
        status = Report(watch.Line(engine, player), player);
    }
    // The engine outlives the local audio, so the backend is detached before audio is destroyed.
    engine.GetAudio().SetBackend(nullptr);
    return status;
}

}  // namespace

// A nullptr has two meanings, told apart by failed: false when nothing asked for a recording, true
// when the --record file could not be attached.
std::unique_ptr<engine::ReplayRecorder> StartRecording(engine::Engine& engine, const Options& options,
                                                       const std::string& firstScene, bool windowed,
                                                       bool keepInMemory, bool& failed) {
    failed = false;
    if (options.record.empty() && !windowed && !keepInMemory) {
        return nullptr;
    }
    auto recorder = std::make_unique<engine::ReplayRecorder>(engine, PATHGUARD_VERSION, firstScene);
    if (!options.record.empty()) {
        std::string error;
        if (!recorder->Attach(options.record, error)) {
            std::cerr << "pathguard: --record: " << error << '\n';
            failed = true;
            return nullptr;
        }
    }
    // The result is ignored on purpose: without a data folder copy the game still runs, and the
    // recorder still serves --record or memory.
    if (windowed) {
        KeepDataFolderReplay(*recorder, options, engine.GetLog());
    }
    return recorder;
}

int RunReplay(const Options& options) {
    std::string error;
    const std::optional<engine::ReplayFile> replay = engine::ReplayFile::Load(options.replay, error);
    if (!replay) {
        std::cerr << "pathguard: --replay: " << error << '\n';
        return 2;
    }
    // A file that cannot be loaded or is refused ends with 2, before any engine is built; a replay
    // that fails to begin ends with 1.
    if (const std::string refusal = Refusal(*replay, options); !refusal.empty()) {
        std::cerr << "pathguard: --replay: " << refusal << '\n';
        return 2;
    }
    // Only a warning: a recording that was cut short is still played as far as it goes.
    if (!replay->complete) {
        std::cerr << "pathguard: the recording was cut short; it plays up to frame " << replay->frames
                  << '\n';
    }
    engine::EngineConfig config;
    config.contentDir = options.contentDir;
    config.seed = replay->header.seed;  // the stored preferences come from the replay, and stay in memory
    config.echoLogToStderr = true;
    engine::Engine engine(config);
    game::ConfigureGame(engine);
    engine::ReplayPlayer player(engine, *replay);
    // When the replay cannot begin, only the message appears; no JSON line is printed.
    if (player.Begin() == engine::ReplayPlayer::Status::Failed) {
        std::cerr << "pathguard: --replay: " << player.Message() << '\n';
        return 1;
    }
    return options.headless ? PlayHeadless(engine, player, options) : PlayWindowed(engine, player, options);
}

}  // namespace app

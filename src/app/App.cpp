#include "app/App.h"

#include "app/Autoplay.h"
#include "app/Driver.h"
#include "game/GameSetup.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/HeadlessRenderer.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderListBuilder.h"
#include "platform/scenes/SceneManager.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace app {

namespace {

constexpr float kHeadlessFrameTime = 1.0F / 60.0F;
constexpr double kTargetFrameSeconds = 1.0 / 60.0;
// A stall (a dragged window, a debugger) must not turn into one huge game step.
constexpr float kLongestFrame = 0.1F;

std::atomic<bool> gStopRequested{false};

void RequestStop(int /*signal*/) {
    gStopRequested = true;
}

engine::EngineConfig ConfigFrom(const Options& options) {
    engine::EngineConfig config;
    config.contentDir = options.contentDir;
    config.dataDir = options.dataDir;
    config.seed = options.seed;
    config.echoLogToStderr = true;
    return config;
}

// Reads standard input on a thread of its own, so the window keeps drawing while no command comes.
// The thread may still be waiting for a line when the program is done with the reader, so what they
// share lives as long as either of them.
class LineReader {
public:
    LineReader() {
        std::thread([shared = shared_] {
            std::string line;
            while (std::getline(std::cin, line)) {
                const std::lock_guard lock(shared->mutex);
                shared->lines.push_back(line);
            }
            const std::lock_guard lock(shared->mutex);
            shared->ended = true;
        }).detach();
    }

    std::optional<std::string> Next() {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->lines.empty()) {
            return std::nullopt;
        }
        std::string line = std::move(shared_->lines.front());
        shared_->lines.pop_front();
        return line;
    }
    bool Ended() {
        const std::lock_guard lock(shared_->mutex);
        return shared_->ended && shared_->lines.empty();
    }

private:
    struct Shared {
        std::mutex mutex;
        std::deque<std::string> lines;
        bool ended = false;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

// A level keeps the display from dimming; menus let it sleep again.
void KeepScreenAwake(bool awake) {
    static bool current = false;
    if (awake != current) {
        current = awake;
        engine::SdlWindow::SetScreenSaverEnabled(!awake);
    }
}

int CheckContent(engine::Engine& engine) {
    const auto problems = engine.Content().CheckAll(game::BuildList());
    for (const auto& problem : problems) {
        std::cout << problem.ToString() << '\n';
    }
    if (problems.empty()) {
        std::cout << "content is clean\n";
        return 0;
    }
    std::cerr << problems.size() << " content problem(s)\n";
    return 2;
}

bool StartScene(engine::Engine& engine, const std::string& scene) {
    if (engine.GetSceneManager().BuildIndexOf(scene) < 0 && !engine.Content().SceneExists(scene)) {
        std::cerr << "pathguard: --scene: no scene named \"" << scene << "\"\n";
        return false;
    }
    if (!engine.GetSceneManager().LoadNow(scene)) {
        std::cerr << "pathguard: the scene \"" << scene << "\" cannot be loaded (see the log)\n";
        return false;
    }
    return true;
}

void AnswerLines(Driver& driver, std::istream& in) {
    std::string line;
    while (!driver.QuitRequested() && !gStopRequested && std::getline(in, line)) {
        std::cout << driver.Handle(line) << '\n' << std::flush;
    }
}

int RunHeadless(engine::Engine& engine, const Options& options) {
    engine::HeadlessRenderer renderer(engine::CanvasAssets::FromContent(engine.Content(), engine.GetLog()));
    if (options.drive) {
        Driver driver(engine, &renderer);
        AnswerLines(driver, std::cin);
    } else {
        while (!gStopRequested && !engine.GetSceneManager().QuitRequested()) {
            engine.Frame(kHeadlessFrameTime);
        }
    }
    engine.GetPrefs().Save();
    return 0;
}

int RunWindowed(engine::Engine& engine, const Options& options) {
    std::string error;
    engine::SdlWindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.fullscreen = options.fullscreen;
    auto window = engine::SdlWindow::Open(
        windowOptions, engine::CanvasAssets::FromContent(engine.Content(), engine.GetLog()), error);
    if (!window) {
        std::cerr << "pathguard: cannot open a window: " << error << " (run with --headless for no window)\n";
        return 1;
    }
    std::unique_ptr<engine::SdlAudio> audio = engine::SdlAudio::Open(error);
    if (audio) {
        engine.GetAudio().SetBackend(audio.get());
    } else {
        engine.GetLog().Write("No audio device (" + error + "); the game runs silently");
    }
    bool open = true;
    if (options.drive) {
        // Driven: frames advance only by commands; between them the window keeps showing the scene.
        LineReader reader;
        Driver driver(engine, window.get(), [&](float frameTime) {
            open = window->PumpEvents(engine.GetInput()) && open;
            engine.SetRenderer(window.get());
            engine.Frame(frameTime);
            engine.SetRenderer(nullptr);
        });
        while (open && !driver.QuitRequested() && !gStopRequested) {
            if (auto line = reader.Next()) {
                std::cout << driver.Handle(*line) << '\n' << std::flush;
                continue;
            }
            if (reader.Ended()) {
                break;
            }
            engine::Input idle;
            open = window->PumpEvents(idle);
            engine::RenderList list;
            engine::RenderListBuilder::Build(engine, list);
            window->Draw(list);
            window->PaceFrame(kTargetFrameSeconds);
        }
    } else {
        engine.SetRenderer(window.get());
        auto last = std::chrono::steady_clock::now();
        while (open && !gStopRequested && !engine.GetSceneManager().QuitRequested()) {
            open = window->PumpEvents(engine.GetInput());
            KeepScreenAwake(engine.GetScreen().SleepTimeout() == engine::Screen::kNeverSleep);
            const auto now = std::chrono::steady_clock::now();
            const float frameTime = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
            last = now;
            engine.Frame(frameTime);
            window->PaceFrame(kTargetFrameSeconds);
        }
        engine.SetRenderer(nullptr);
    }
    engine.GetAudio().SetBackend(nullptr);
    engine.GetPrefs().Save();
    return 0;
}

}  // namespace

int Run(const Options& options) {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    engine::Engine engine(ConfigFrom(options));
    game::ConfigureGame(engine);

    if (options.checkContent) {
        return CheckContent(engine);
    }
    if (options.autoplay) {
        return RunAutoplay(engine, *options.autoplay, options.bot);
    }
    if (!StartScene(engine, options.scene)) {
        return 2;
    }
    return options.headless ? RunHeadless(engine, options) : RunWindowed(engine, options);
}

}  // namespace app

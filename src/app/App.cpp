/*
 * Turns the options into one engine and hands it to one mode. Run settles the modes that need no
 * first scene (replay, content check, bot) before it starts a recording and loads the scene, then
 * picks the headless or the windowed loop, or in the browser gives everything to the page. When
 * driven, a loop stops running frames freely: it reads lines from standard input and writes one
 * answer line for each. Run owns the engine, while the windowed loop owns the window and audio and
 * must detach them before it returns.
 */
#include "app/App.h"

#include "app/Autoplay.h"
#include "app/Devices.h"
#include "app/Driver.h"
#include "app/LineInput.h"
#include "app/PlayerLoop.h"
#include "app/Replays.h"
#include "app/StopSignal.h"
#include "app/WebPage.h"
#include "game/GameSetup.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/HeadlessRenderer.h"
#include "platform/backend/sdl/AssetDecoder.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderListBuilder.h"
#include "platform/scenes/SceneManager.h"

#include <iostream>
#include <memory>
#include <unistd.h>

namespace app {

namespace {

// The game time of one undriven headless frame. Nothing paces that loop, so 60 frames make one
// second of play however quickly they are computed.
constexpr float kHeadlessFrameTime = 1.0F / 60.0F;
#ifndef __EMSCRIPTEN__
constexpr double kTargetFrameSeconds = 1.0 / 60.0;
#endif

engine::EngineConfig ConfigFrom(const Options& options) {
    engine::EngineConfig config;
    config.contentDir = options.contentDir;
    config.dataDir = options.dataDir;
    config.seed = options.seed;
    config.echoLogToStderr = true;
    return config;
}

// Returns 0 when no problem was found and 2 otherwise. The problems go to standard output, one per
// line, and their count to standard error, so a script can read the list alone.
int CheckContent(engine::Engine& engine) {
    // Owned by the callback, so that the library never holds a decoder that is gone.
    auto decoder = std::make_shared<const engine::AssetDecoder>();
    engine.Content().SetAssetDecoder([decoder](engine::AssetKind kind, const std::filesystem::path& file) {
        return decoder->Decode(kind, file);
    });
    const auto problems = engine.Content().CheckAll(game::BuildList());
    engine.Content().SetAssetDecoder({});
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

// A name passes if it is in the build list or the content has a scene of that name. An unknown
// name and a scene that fails to load get different messages, but both give false, which Run turns
// into status 2.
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

// Answers one line; false when standard output is gone (its reader closed it) and the run must end.
bool Answer(Driver& driver, LineInput::Status status, const std::string& line) {
    // An overlong line never reaches the driver but still gets a refusal, so the sender can count
    // on one answer for each line.
    const std::string answer = status == LineInput::Status::TooLong
                                   ? Driver::Refusal("the line is longer than " +
                                                     std::to_string(LineInput::kMaxLineBytes) + " bytes")
                                   : driver.Handle(line);
    // The flush hands the answer to a waiting reader at once and makes a failed write show in the
    // stream's state, which the return below tests.
    std::cout << answer << '\n' << std::flush;
    return static_cast<bool>(std::cout);
}

// The driver's loop: lines until the end of input, quit or a stop signal; false when the answers could
// not be written.
bool AnswerLines(engine::Engine& engine, Driver& driver) {
    LineInput input(STDIN_FILENO);
    std::string line;
    while (!driver.QuitRequested()) {
        const LineInput::Status status = input.Next(line);
        if (status != LineInput::Status::Line && status != LineInput::Status::TooLong) {
            break;
        }
        if (!Answer(driver, status, line)) {
            engine.GetLog().Write("Driver: standard output is closed; stopping");
            return false;
        }
    }
    return true;
}

int RunHeadless(engine::Engine& engine, const Options& options) {
    engine::HeadlessRenderer renderer(engine::CanvasAssets::FromContent(engine.Content(), engine.GetLog()));
    bool answered = true;
    if (options.drive) {
        Driver driver(engine, &renderer);
        answered = AnswerLines(engine, driver);
    } else {
        while (StopSignal::Received() == 0 && !engine.GetSceneManager().QuitRequested()) {
            engine.Frame(kHeadlessFrameTime);
        }
    }
    // Reached on each way out of the loops above, so the preferences are saved even when the
    // answers could no longer be written.
    engine.GetPrefs().Save();
    return StopSignal::ExitStatus(answered ? 0 : 1);
}

#ifndef __EMSCRIPTEN__
int RunWindowed(engine::Engine& engine, const Options& options) {
    auto window = OpenWindow(engine, options);
    if (!window) {
        return 1;
    }
    auto audio = OpenAudio(engine);
    bool open = true;
    if (options.drive) {
        // Driven: frames advance only by commands; between them the window keeps showing the scene.
        LineInput input(STDIN_FILENO);
        Driver driver(engine, window.get(), [&](float frameTime) {
            // PumpEvents stands first so that it runs even once open is false; the second operand
            // keeps a close from being forgotten. If a command runs ten frames and the third
            // reports the close, the later ones cannot set open back to true.
            open = window->PumpEvents(engine.GetInput()) && open;
            // Attached for this frame only: between commands the loop below builds and draws the
            // list itself.
            engine.SetRenderer(window.get());
            engine.Frame(frameTime);
            engine.SetRenderer(nullptr);
        });
        std::string line;
        while (open && !driver.QuitRequested()) {
            // Between commands the window keeps showing the scene, so input is only looked at, not waited
            // for.
            const LineInput::Status status = input.Next(line, 0);
            if (status == LineInput::Status::Line || status == LineInput::Status::TooLong) {
                if (!Answer(driver, status, line)) {
                    engine.GetLog().Write("Driver: standard output is closed; stopping");
                    break;
                }
                continue;
            }
            if (status != LineInput::Status::Idle) {
                break;
            }
            // Events between commands go into a throwaway Input, so a stray click or key does not
            // reach the game; only the wish to close the window is kept.
            engine::Input idle;
            open = window->PumpEvents(idle);
            engine::RenderList list;
            engine::RenderListBuilder::Build(engine, list);
            window->Draw(list);
            window->PaceFrame(kTargetFrameSeconds);
        }
    } else {
        engine.SetRenderer(window.get());
        PlayerLoop loop(engine, *window);
        while (StopSignal::Received() == 0 && loop.Frame()) {
            window->PaceFrame(kTargetFrameSeconds);
        }
        engine.SetRenderer(nullptr);
    }
    // The engine outlives the window and the audio, which are destroyed when this function
    // returns, so it must not go on using them.
    engine.GetAudio().SetBackend(nullptr);
    engine.GetPrefs().Save();
    return StopSignal::ExitStatus(0);
}
#endif

}  // namespace

int Run(const Options& options) {
    StopSignal::Install();
    if (!options.replay.empty()) {
        return StopSignal::ExitStatus(RunReplay(options));
    }
    auto engine = std::make_unique<engine::Engine>(ConfigFrom(options));
    game::ConfigureGame(*engine);

    if (options.checkContent) {
        return StopSignal::ExitStatus(CheckContent(*engine));
    }
    bool recordingFailed = false;
    if (options.autoplay) {
        // No scene is named, as the autoplay loads its levels itself. The recorder is declared
        // after the engine, so it lives until RunAutoplay has returned and is destroyed before the
        // engine.
        const auto recorder = StartRecording(*engine, options, "", false, false, recordingFailed);
        return recordingFailed ? 2
                               : StopSignal::ExitStatus(RunAutoplay(*engine, *options.autoplay, options.bot));
    }
    // The recording starts before the first scene, with the stored preferences as they were read.
    const auto recorder =
        StartRecording(*engine, options, options.scene, !options.headless, options.drive, recordingFailed);
    if (recordingFailed || !StartScene(*engine, options.scene)) {
        return 2;
    }
    if (options.headless) {
        return RunHeadless(*engine, options);
    }
#ifdef __EMSCRIPTEN__
    // The page's frame loop belongs to the browser: everything the game needs must outlive this call.
    auto window = OpenWindow(*engine, options);
    if (!window) {
        return 1;
    }
    auto audio = OpenAudio(*engine);
    RunInPage(std::move(engine), std::move(window), std::move(audio), options);
    return 0;
#else
    return RunWindowed(*engine, options);
#endif
}

}  // namespace app

/*
 * Opens the window and the sound device for an engine that already exists. The caller owns what
 * comes back, and a failure is reported here, for the window on standard error and for the sound
 * in the engine's log, so the caller only has to test for null.
 */
#include "app/Devices.h"

#include "platform/audio/AudioSystem.h"
#include "platform/backend/sdl/CanvasAssets.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <iostream>
#include <string>

namespace app {

std::unique_ptr<engine::SdlWindow> OpenWindow(engine::Engine& engine, const Options& options) {
    std::string error;
    engine::SdlWindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.fullscreen = options.fullscreen;
    auto window = engine::SdlWindow::Open(
        windowOptions, engine::CanvasAssets::FromContent(engine.Content(), engine.GetLog()), error);
    if (!window) {
        std::cerr << "pathguard: cannot open a window: " << error << " (run with --headless for no window)\n";
    }
    return window;
}

std::unique_ptr<engine::SdlAudio> OpenAudio(engine::Engine& engine) {
    std::string error;
    std::unique_ptr<engine::SdlAudio> audio = engine::SdlAudio::Open(error);
    if (audio) {
        // The engine gets a plain pointer while the caller owns the device, so the returned object
        // must live for as long as the engine may use its backend.
        engine.GetAudio().SetBackend(audio.get());
    } else {
        engine.GetLog().Write("No audio device (" + error + "); the game runs silently");
    }
    return audio;
}

}  // namespace app

// The game inside a browser page. The browser runs the frame loop (once per animation frame), the
// page's script reaches the automation driver and the bot through exported functions, and every save
// of the preferences is copied to the browser's lasting storage.
#pragma once

#include "app/CommandLine.h"

#include <memory>

namespace engine {
class Engine;
class SdlAudio;
class SdlWindow;
}  // namespace engine

namespace app {

// Hands the game to the browser and returns at once; what it is given lives as long as the page.
void RunInPage(std::unique_ptr<engine::Engine> engine, std::unique_ptr<engine::SdlWindow> window,
               std::unique_ptr<engine::SdlAudio> audio, const Options& options);

}  // namespace app

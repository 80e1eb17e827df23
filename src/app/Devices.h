// The window and the sound device of the windowed modes (the game, a watched replay).
#pragma once

#include "app/CommandLine.h"

#include <memory>

namespace engine {
class Engine;
class SdlAudio;
class SdlWindow;
}  // namespace engine

namespace app {

// The window: nullptr, with the reason on standard error, when none opens.
std::unique_ptr<engine::SdlWindow> OpenWindow(engine::Engine& engine, const Options& options);
// The sound device, given to the engine; without one the game plays silently (and says so in the log).
std::unique_ptr<engine::SdlAudio> OpenAudio(engine::Engine& engine);

}  // namespace app

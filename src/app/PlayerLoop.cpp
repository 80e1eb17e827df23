#include "app/PlayerLoop.h"

#include "platform/backend/sdl/SdlWindow.h"
#include "platform/core/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// A stall (a dragged window, a debugger, a hidden browser tab) must not turn into one huge game step.
constexpr float kLongestFrame = 0.1F;

}  // namespace

PlayerLoop::PlayerLoop(engine::Engine& engine, engine::SdlWindow& window)
    : engine_(engine), window_(window) {}

bool PlayerLoop::Frame() {
    const bool open = window_.PumpEvents(engine_.GetInput());
    // A level keeps the display from dimming; menus let it sleep again.
    const bool awake = engine_.GetScreen().SleepTimeout() == engine::Screen::kNeverSleep;
    if (awake != screenAwake_) {
        screenAwake_ = awake;
        engine::SdlWindow::SetScreenSaverEnabled(!awake);
    }
    const auto now = std::chrono::steady_clock::now();
    // Whole milliseconds keep the recorded frame times short; nobody sees the difference.
    const float frameTime =
        std::round(std::min(std::chrono::duration<float>(now - last_).count(), kLongestFrame) * 1000) / 1000;
    last_ = now;
    engine_.Frame(frameTime);
    return open && !engine_.GetSceneManager().QuitRequested();
}

}  // namespace app

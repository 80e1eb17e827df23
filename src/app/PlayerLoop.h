// The windowed game as a player runs it, one frame at a time: the window's events, then a frame of the
// real time since the previous one. The desktop calls it in a paced loop, the browser page once per
// animation frame.
#pragma once

#include <chrono>

namespace engine {
class Engine;
class SdlWindow;
}  // namespace engine

namespace app {

class PlayerLoop {
public:
    PlayerLoop(engine::Engine& engine, engine::SdlWindow& window);

    // Runs one frame; false once the window was closed or the game asked to quit.
    bool Frame();

private:
    engine::Engine& engine_;
    engine::SdlWindow& window_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    bool screenAwake_ = false;
};

}  // namespace app

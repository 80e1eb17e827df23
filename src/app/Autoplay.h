// `--autoplay`: plays levels headless with the bot and prints one JSON line per level:
// {"level", "result": "win"|"lose", "health", "coins", "waves", "gameSeconds", "wallMs"}.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

// Plays one level (already requested by name) to its end; the answer line.
nlohmann::json PlayLevel(engine::Engine& engine, const std::string& level, const std::string& bot);
// "all" plays Level1 to Level15 in order; the exit status.
int RunAutoplay(engine::Engine& engine, const std::string& level, const std::string& bot);

}  // namespace app

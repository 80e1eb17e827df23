// `--autoplay`: plays levels headless with the bot and prints one JSON line per level:
// {"level", "result": "win"|"lose", "health", "coins", "waves", "gameSeconds", "wallMs"}.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Engine;
}

namespace app {

// Plays one level to its end and returns its line. When the level selection is showing (after a won
// level) the level is chosen there with its button; otherwise it is loaded at once.
// With stopAfterGameSeconds above 0 the bot stops at that moment of a level still going on (result
// "playing"), leaving the battle as it stands for someone to watch or measure. With endRecording, a
// recording of the game ends as the level's end screen appears, so that its replay ends on that screen.
nlohmann::json PlayLevel(engine::Engine& engine, const std::string& level, const std::string& bot,
                         double stopAfterGameSeconds = 0, bool endRecording = false);
// "all" plays Level1 to Level15 in order, a lost level included; the exit status.
int RunAutoplay(engine::Engine& engine, const std::string& level, const std::string& bot);

}  // namespace app

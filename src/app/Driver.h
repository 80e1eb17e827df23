// The automation driver: one JSON command per line in, exactly one JSON answer per line out.
// A malformed or unknown command is answered with {"ok":false,"error":...} and the driver goes on.
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UiActions.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace app {

class Driver {
public:
    using FrameRunner = std::function<void(float frameTime)>;

    // Frames run through runFrame (the window also pumps and draws); screenshots go through renderer.
    Driver(engine::Engine& engine, engine::Renderer* renderer, FrameRunner runFrame = {});

    // Answers one command line (the answer has no line break).
    std::string Handle(const std::string& line);
    bool QuitRequested() const { return quit_; }
    // The answer refusing a line that never reached a command.
    static std::string Refusal(const std::string& reason);

private:
    struct CommandError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    nlohmann::json Execute(const nlohmann::json& command);
    nlohmann::json SceneAnswer() const;
    void RunFrames(int frames, float frameTime);
    engine::Vec2 ScreenPoint(const nlohmann::json& command) const;

    nlohmann::json Load(const nlohmann::json& command);
    nlohmann::json Step(const nlohmann::json& command);
    nlohmann::json Touch(const nlohmann::json& command);
    nlohmann::json Tap(const nlohmann::json& command);
    nlohmann::json Press(const nlohmann::json& command);
    nlohmann::json Texts() const;
    nlohmann::json Inspect(const nlohmann::json& command) const;
    nlohmann::json Find(const nlohmann::json& command) const;
    nlohmann::json Audio() const;
    nlohmann::json Prefs() const;
    nlohmann::json LogLines();
    nlohmann::json Ads(const nlohmann::json& command);
    nlohmann::json Store(const nlohmann::json& command);
    nlohmann::json Screenshot(const nlohmann::json& command);
    nlohmann::json Digest() const;
    nlohmann::json Record(const nlohmann::json& command);
    // Tells the recording what a command set outside the frames (the settings it was given).
    void NoteSettings(const char* kind,
                      std::initializer_list<std::pair<const char*, std::optional<bool>>> settings);

    engine::Engine& engine_;
    engine::Renderer* renderer_;
    FrameRunner runFrame_;
    engine::UiActions actions_;
    bool quit_ = false;
    std::filesystem::path recording_;  // the file the record command writes
};

}  // namespace app

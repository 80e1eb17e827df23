// Where the canvas finds the files that a render list names, and where it reports the ones it cannot
// open. The game passes its content library and log; tests pass their own folders.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class ContentLibrary;
class Log;

struct CanvasAssets {
    using Resolver = std::function<std::filesystem::path(const std::string& name)>;

    Resolver picturePath;  // empty: the name is the path
    Resolver fontPath;
    std::function<void(const std::string& line)> log;  // empty: standard error

    static CanvasAssets FromContent(const ContentLibrary& content, Log& log);
    void Report(const std::string& line) const;
};

}  // namespace engine

// The command line: options of the product, parsed with CLI11.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool drive = false;
    std::optional<std::string> autoplay;  // a level name or "all"
    std::string bot = "builder";
    bool checkContent = false;
    std::string scene = "MainMenu";
    std::string contentDir;
    std::string dataDir;
    std::uint64_t seed = 1;
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    std::string record;      // a replay file to write
    std::string replay;      // a replay file to play
    std::string screenshot;  // with replay: the last frame's picture
};

struct ParseResult {
    // Set when the program should end at once with this status (help, version, a bad option).
    std::optional<int> exitCode;
    std::string output;  // printed to standard output (help, version)
    std::string error;   // one line for standard error
    Options options;
};

ParseResult ParseCommandLine(int argc, const char* const* argv);

// The data folder: the option, else $XDG_DATA_HOME/pathguard, else ~/.local/share/pathguard.
std::string DefaultDataDir();
// The content folder: an installed game's own (share/pathguard/content beside its bin folder), else the
// source folder the game was built from.
std::string DefaultContentDir();

}  // namespace app

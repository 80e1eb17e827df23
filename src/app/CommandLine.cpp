/*
 * Turns the program's arguments into a filled Options, or into an exit code with a text to print.
 * The work has a fixed order: CLI11 writes most options straight into the result, then
 * combinations of options are checked, then the seed and the window size are read from their text,
 * and last the two folders get their defaults and the paths are checked. The first problem ends it
 * with exit code 2 and a one-line error. An unset exit code tells the caller to go on with the
 * options.
 */
#include "app/CommandLine.h"

#include "platform/core/PathText.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <tuple>

namespace app {

// A variable that is set but empty counts as unset. Without this test an empty HOME would give
// "/.local/share/pathguard", a folder at the root of the file system.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/pathguard";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/pathguard";
    }
    return ".pathguard";
}

std::string DefaultContentDir() {
#ifdef PATHGUARD_INSTALLED_CONTENT
    // An installed game finds its content beside the executable, wherever the package put both.
    std::error_code error;
    // On Linux this link names the running executable, so the current folder plays no part. The
    // error_code overloads report failure without throwing, and any failure falls through to the
    // built-in folder.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed = executable.parent_path() / PATHGUARD_INSTALLED_CONTENT;
        if (std::filesystem::is_directory(installed, error)) {
            // Folds ".." as text: /usr/bin/../share becomes /usr/share.
            return installed.lexically_normal().string();
        }
    }
#endif
    return PATHGUARD_CONTENT_DIR;
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    // CLI11 keeps references to these fields and writes them during parse, so result must stay in
    // place until then. An option that is not given leaves its field at the default.
    Options& options = result.options;
    CLI::App cli{"Pathguard: a portrait tower-defence game for touch screens.", "pathguard"};
    cli.set_version_flag("--version", std::string("pathguard ") + PATHGUARD_VERSION);
    std::string window;
    cli.add_flag("--headless", options.headless, "Run without a window or audio device, deterministically");
    cli.add_flag("--drive", options.drive, "Read automation commands (JSON lines) on standard input");
    // Bound to no field: the value is fetched after parsing, and only when the option was given,
    // so that a missing option stays nullopt.
    auto* autoplay = cli.add_option("--autoplay", "Play LEVEL (Level1..Level15, HelpLevel) or all with a bot")
                         ->type_name("LEVEL|all");
    cli.add_option("--bot", options.bot, "The bot for --autoplay: builder (default) or idle")
        ->check(CLI::IsMember({"builder", "idle"}));
    cli.add_flag("--check-content", options.checkContent,
                 "Validate all content; exit 2 when a problem is found");
    cli.add_option("--scene", options.scene, "First scene (default MainMenu)");
    cli.add_option("--content", options.contentDir, "Content folder")->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", options.dataDir, "Folder of the stored preferences and the log");
    // Read as text and checked below: a number option of CLI11 takes "-1" and values past 2^64 and
    // wraps them silently.
    std::string seed;
    auto* seedOption =
        cli.add_option("--seed", seed, "Seed of the random source (0 to 2^64-1, default 1)")->type_name("N");
    cli.add_option("--window", window, "Window size WxH (default 540x960)")->type_name("WxH");
    cli.add_flag("--fullscreen", options.fullscreen, "Full-screen window");
    cli.add_option("--record", options.record, "Record the game to FILE (a replay)")->type_name("FILE");
    cli.add_option("--replay", options.replay, "Play the replay FILE (headless: as fast as possible)")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    cli.add_option("--screenshot", options.screenshot,
                   "With --replay: save the last frame to FILE (PNG) and end")
        ->type_name("FILE");
    // CLI11 reports help and version as exceptions derived from ParseError, so their handlers must
    // stand before the general one, or --help would end with code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.output = cli.help();
        result.exitCode = 0;
        return result;
    } catch (const CLI::CallForVersion&) {
        result.output = std::string("pathguard ") + PATHGUARD_VERSION + "\n";
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& error) {
        std::string message = error.what();
        message = message.substr(0, message.find('\n'));
        result.error = "pathguard: " + message + " (see --help)";
        result.exitCode = 2;
        return result;
    }
    if (autoplay->count() > 0) {
        options.autoplay = autoplay->as<std::string>();
    }
    if (!options.replay.empty() &&
        (options.drive || options.autoplay || options.checkContent || !options.record.empty())) {
        result.error =
            "pathguard: --replay plays a recorded game: it goes with none of --drive, --autoplay, "
            "--check-content and --record";
        result.exitCode = 2;
        return result;
    }
    if (!options.screenshot.empty() && options.replay.empty()) {
        result.error = "pathguard: --screenshot goes with --replay";
        result.exitCode = 2;
        return result;
    }
    if (seedOption->count() > 0) {
        // from_chars takes no sign, no leading space and no value past 64 bits. It stops at the
        // first other character: "12x" reads 12 and leaves stop at the x, which the comparison
        // with end refuses.
        const char* end = seed.data() + seed.size();
        const auto [stop, error] = std::from_chars(seed.data(), end, options.seed);
        if (seed.empty() || error != std::errc() || stop != end) {
            result.error =
                "pathguard: --seed: expected a whole number from 0 to 18446744073709551615, got \"" + seed +
                "\"";
            result.exitCode = 2;
            return result;
        }
    }
    if (!window.empty()) {
        int width = 0;
        int height = 0;
        char separator = 0;
        std::istringstream in(window);
        // "540x960" reads as 540, 'x' and 960 and must then be at its end, so "540x960p" is
        // refused. Both limits are inclusive, from 90x160 to 16384x16384.
        if (!(in >> width >> separator >> height) || (separator != 'x' && separator != 'X') || !in.eof() ||
            width < 90 || height < 160 || width > 16384 || height > 16384) {
            result.error =
                "pathguard: --window: expected WxH with W from 90 and H from 160, got \"" + window + "\"";
            result.exitCode = 2;
            return result;
        }
        options.windowWidth = width;
        options.windowHeight = height;
    }
    // Defaults are filled in after parsing, so the ExistingDirectory check above applies only to a
    // content folder given as an option.
    if (options.dataDir.empty()) {
        options.dataDir = DefaultDataDir();
    }
    if (options.contentDir.empty()) {
        options.contentDir = DefaultContentDir();
    }
    // The data folder may also come from the environment, so it is checked whatever its source; the
    // replay files only when given.
    for (const auto& [option, path, required] :
         {std::tuple<const char*, const std::string&, bool>{"--content", options.contentDir, true},
          {"--data-dir", options.dataDir, true},
          {"--record", options.record, false},
          {"--replay", options.replay, false},
          {"--screenshot", options.screenshot, false}}) {
        if (!required && path.empty()) {
            continue;
        }
        if (const auto problem = engine::PathTextProblem(path)) {
            result.error = std::string("pathguard: ") + option + ": " + *problem;
            result.exitCode = 2;
            return result;
        }
    }
    return result;
}

}  // namespace app

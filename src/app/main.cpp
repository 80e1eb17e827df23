/*
 * Parses the command line, prints what the parser produced, then either leaves with the parser's
 * exit code or starts the game.
 */
#include "app/App.h"
#include "app/CommandLine.h"

#include <iostream>

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.output.empty()) {
        std::cout << parsed.output;
    }
    if (!parsed.error.empty()) {
        std::cerr << parsed.error << '\n';
    }
    if (parsed.exitCode) {
        return *parsed.exitCode;
    }
    return app::Run(parsed.options);
}

// Runs the product in the mode the command line asks for: the window, headless, the driver, the
// content check or the bot.
#pragma once

#include "app/CommandLine.h"

namespace app {

// The process's exit status.
int Run(const Options& options);

}  // namespace app

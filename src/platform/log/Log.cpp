// The plain text log: kept in memory for the driver, echoed to standard error and appended to pathguard.log.
#include "platform/log/Log.h"

#include <iostream>
#include <system_error>

namespace engine {

Log::Log(const std::filesystem::path& dataDir, bool echoToStderr) : echo_(echoToStderr) {
    if (dataDir.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    // A data folder we cannot write to must not stop the game; the lines still reach stderr and the driver.
    file_.open(dataDir / "pathguard.log", std::ios::out | std::ios::app);
}

void Log::Write(const std::string& line) {
    lines_.push_back(line);
    if (echo_) {
        std::cerr << line << '\n';
    }
    if (file_.is_open()) {
        // Flushed per line so that the file tells what happened right up to a crash.
        file_ << line << '\n';
        file_.flush();
    }
}

std::vector<std::string> Log::TakeRecent() {
    std::vector<std::string> recent(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
    taken_ = lines_.size();
    return recent;
}

}  // namespace engine

// The plain text log: every line goes to standard error (unless silenced) and to pathguard.log in the
// data directory. The driver's `log` command reads the lines written since it last asked.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {

class Log {
public:
    Log(const std::filesystem::path& dataDir, bool echoToStderr);

    void Write(const std::string& line);
    // Lines written since the previous call.
    std::vector<std::string> TakeRecent();
    // Every line of this run, for tests.
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    bool echo_;
    std::ofstream file_;
    std::vector<std::string> lines_;
    std::size_t taken_ = 0;
};

}  // namespace engine

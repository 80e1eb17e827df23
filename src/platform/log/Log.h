// The plain text log: every line goes to standard error (unless silenced) and to pathguard.log in the
// data directory. The driver's `log` command reads the lines written since it last asked. Both stay
// bounded: memory keeps the latest lines, and the file is rotated to pathguard.log.1 when it grows large.
// The file is never opened through a link the game did not make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Log {
public:
    static constexpr std::size_t kMaxKeptLines = 10'000;
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{4} * 1024 * 1024;

    Log(const std::filesystem::path& dataDir, bool echoToStderr, std::uintmax_t maxFileBytes = kMaxFileBytes);
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    Log(Log&&) = delete;
    Log& operator=(Log&&) = delete;
    ~Log();

    void Write(const std::string& line);
    // Lines written since the previous call (with a note of how many were dropped, if memory was full).
    std::vector<std::string> TakeRecent();
    // The latest lines of this run (at most kMaxKeptLines), for tests.
    const std::deque<std::string>& Lines() const { return lines_; }

private:
    void OpenFile();
    void WriteToFile(const std::string& line);
    void Rotate();

    bool echo_;
    std::filesystem::path file_;
    std::uintmax_t maxFileBytes_;
    int fd_ = -1;
    std::uintmax_t fileBytes_ = 0;
    std::deque<std::string> lines_;
    // Lines not yet taken, and how many of them memory could not keep.
    std::size_t untaken_ = 0;
    std::size_t droppedUntaken_ = 0;
};

}  // namespace engine

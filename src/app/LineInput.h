// Lines of the automation driver from a file descriptor (standard input), read with poll() so that a
// stop signal ends the wait at once, and capped in length so that one endless line cannot take all
// memory: the rest of a line past the cap is skipped and the line is reported as too long.
#pragma once

#include <cstddef>
#include <string>

namespace app {

class LineInput {
public:
    static constexpr std::size_t kMaxLineBytes = std::size_t{4} * 1024 * 1024;

    enum class Status { Line, TooLong, End, Stopped, Idle };

    explicit LineInput(int fd, std::size_t maxLineBytes = kMaxLineBytes);

    // Waits at most timeoutMs (-1: until something happens) for the next line.
    Status Next(std::string& line, int timeoutMs = -1);

private:
    bool TakeLine(std::string& line, Status& status);

    int fd_;
    std::size_t maxLineBytes_;
    std::string buffer_;
    bool skipping_ = false;  // inside a line that was already reported as too long
    bool ended_ = false;
};

}  // namespace app

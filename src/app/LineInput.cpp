/*
 * Cuts a byte stream into lines. Next hands out complete lines from buffer_ through TakeLine
 * before it polls and reads again, so one read may serve several calls. The stop signal is checked
 * ahead of the buffer, so lines still waiting there are not delivered after it. buffer_, skipping_
 * and ended_ last between calls, which lets a line arrive in pieces.
 */
#include "app/LineInput.h"

#include "app/StopSignal.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace app {

LineInput::LineInput(int fd, std::size_t maxLineBytes) : fd_(fd), maxLineBytes_(maxLineBytes) {}

bool LineInput::TakeLine(std::string& line, Status& status) {
    const std::size_t end = buffer_.find('\n');
    if (end == std::string::npos) {
        if (buffer_.size() > maxLineBytes_) {
            // The cap also holds before the line break arrives. With a cap of 10, 12 bytes without
            // a break are dropped and reported once; later pieces past the cap are dropped
            // silently.
            buffer_.clear();
            if (!skipping_) {
                skipping_ = true;
                status = Status::TooLong;
                return true;
            }
        }
        return false;
    }
    // This break ends the line already reported, so its tail goes and the search starts again
    // behind it.
    if (skipping_) {
        buffer_.erase(0, end + 1);
        skipping_ = false;
        return TakeLine(line, status);
    }
    if (end > maxLineBytes_) {
        buffer_.erase(0, end + 1);
        status = Status::TooLong;
        return true;
    }
    line.assign(buffer_, 0, end);
    buffer_.erase(0, end + 1);
    status = Status::Line;
    return true;
}

LineInput::Status LineInput::Next(std::string& line, int timeoutMs) {
    Status status = Status::Line;
    for (;;) {
        if (StopSignal::Received() != 0) {
            return Status::Stopped;
        }
        if (TakeLine(line, status)) {
            return status;
        }
        if (ended_) {
            // A last line without a line break still counts.
            if (!buffer_.empty() && !skipping_) {
                line = std::move(buffer_);
                buffer_.clear();
                return Status::Line;
            }
            return Status::End;
        }
        std::array<pollfd, 2> waits{pollfd{fd_, POLLIN, 0}, pollfd{StopSignal::WakeFd(), POLLIN, 0}};
        const nfds_t count = waits[1].fd >= 0 ? 2 : 1;
        const int ready = ::poll(waits.data(), count, timeoutMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            return Status::Idle;
        }
        // When only the wake pipe fired, a read could block, so the loop returns to the signal
        // check. A failed poll counts as the end of the input.
        if (ready < 0 || (waits[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) {
            if (ready < 0) {
                ended_ = true;
            }
            continue;
        }
        std::array<char, 65536> chunk{};
        const ssize_t got = ::read(fd_, chunk.data(), chunk.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (got <= 0) {
            ended_ = true;
            continue;
        }
        buffer_.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

}  // namespace app

/*
 * Keeps the first stop signal in an atomic and makes a pipe readable for pollers; Install creates
 * the pipe before it sets the handlers, so OnSignal finds gWake settled.
 */
#include "app/StopSignal.h"

#include <array>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

std::atomic<int> gReceived{0};
std::array<int, 2> gWake{-1, -1};

void OnSignal(int signal) {
    int expected = 0;
    // Only the first signal is stored: SIGINT (2) followed by SIGTERM (15) leaves 2, so ExitStatus
    // gives 130.
    gReceived.compare_exchange_strong(expected, signal);
    if (gWake[1] >= 0) {
        const char byte = 1;
        // Async-signal-safe; a full pipe already wakes every reader.
        [[maybe_unused]] const ssize_t ignored = ::write(gWake[1], &byte, 1);
    }
}

}  // namespace

void StopSignal::Install() {
    // A repeated Install keeps the existing pipe. If none can be made, both ends are -1: the
    // handler skips its write and WakeFd returns -1.
    if (gWake[0] < 0 && ::pipe2(gWake.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        gWake = {-1, -1};
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking call returns EINTR instead of waiting on.
    action.sa_flags = 0;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

int StopSignal::Received() {
    return gReceived.load();
}

int StopSignal::WakeFd() {
    return gWake[0];
}

}  // namespace app

// SIGINT and SIGTERM ask the game to stop: every loop finishes its frame, the preferences are saved and
// the program ends with status 128 + the signal. A reader blocked on standard input is woken through a
// pipe that the handler writes to, so a driver waiting for a line stops at once. SIGPIPE is ignored: a
// reader that closed standard output must not kill the game before it saves.
#pragma once

namespace app {

class StopSignal {
public:
    static void Install();
    // The signal that asked to stop, or 0.
    static int Received();
    // Readable once a stop was asked for; for poll() beside the input.
    static int WakeFd();
    // 128 + the signal when one was received, otherwise the given status.
    static int ExitStatus(int status) { return Received() != 0 ? 128 + Received() : status; }
};

}  // namespace app

// Runs the real pathguard binary with --drive and talks to it line by line, for end-to-end tests.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class DriverProcess {
public:
    // Starts `pathguard --drive --headless` with the given extra arguments; windowed, the command line
    // may be put behind a wrapper (xvfb-run for a display of its own).
    explicit DriverProcess(const std::vector<std::string>& arguments, bool headless = true,
                           const std::vector<std::string>& wrapper = {}, bool drive = true);
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;
    DriverProcess(DriverProcess&&) = delete;
    DriverProcess& operator=(DriverProcess&&) = delete;
    ~DriverProcess();

    // Sends one line and reads one answer line.
    std::string SendLine(const std::string& line);
    nlohmann::json Send(const nlohmann::json& command);
    // Writes one line without waiting for an answer.
    void WriteLine(const std::string& line);
    // Reads one line the program writes on its own (--autoplay's results).
    std::string ReadLine();
    // Closes standard input and waits; the exit status (-1 when killed by a signal).
    int Finish();
    // Sends the signal with standard input still open and waits; the exit status (-1 when killed by it).
    // A program that does not end within two minutes is killed and gives -2.
    int StopWith(int signal);
    // Closes the end the answers are read from, as a reader that went away does.
    void CloseAnswers();
    // Kills the process at once (no clean-up on its side).
    void Kill();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};

// Runs the binary to completion with the given arguments; returns the exit status and fills the outputs.
int RunBinary(const std::vector<std::string>& arguments, std::string* out = nullptr,
              std::string* err = nullptr, const std::string& input = {});

std::filesystem::path BinaryPath();

}  // namespace testsupport

/*
 * Starts the program under test as a child process and talks to it through pipes. A DriverProcess
 * keeps one child: the constructor forks it, SendLine or Send writes a line and waits for the
 * answer, and ReadLine splits the child's output into lines through a buffer that lasts between
 * calls. Finish, StopWith or Kill reaps the child and sets the pid back to -1, which tells the
 * destructor that nothing is left to do. RunBinary is separate: it feeds one input, gathers both
 * output streams and returns the exit status.
 */
#include "support/DriverProcess.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The pointers refer to the strings' own storage, so the strings must outlive the result and stay
// unchanged. The exec calls need the closing null to find the end of the list.
std::vector<char*> Argv(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

std::filesystem::path BinaryPath() {
    return PATHGUARD_BINARY;
}

DriverProcess::DriverProcess(const std::vector<std::string>& arguments, bool headless,
                             const std::vector<std::string>& wrapper, bool drive) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // The wrapper comes first so that it receives the rest as its own arguments. With wrapper
    // {"xvfb-run"}, drive on and headless off, the command is xvfb-run, the binary, --drive, then
    // the extra arguments.
    std::vector<std::string> all = wrapper;
    all.push_back(BinaryPath().string());
    if (drive) {
        all.emplace_back("--drive");
    }
    if (headless) {
        all.emplace_back("--headless");
    }
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The pid belongs to whatever runs as the first word of the command, so with a wrapper the
    // signals and the exit status concern the wrapper's process.
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // The program's log goes to standard error; keep it out of the test's output unless asked for.
        if (getenv("PATHGUARD_TEST_STDERR") == nullptr) {
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDERR_FILENO);
        }
        // If the child kept this write end, its own standard input would never reach end of file,
        // and closing it in Finish would not be noticed.
        close(in[1]);
        close(out[0]);
        auto argv = Argv(all);
        // Searches PATH, so a wrapper can be given by bare name. It returns only on failure; _exit
        // then leaves without running the exit handlers copied from the test process, and 127
        // becomes the exit status.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The parent drops the child's ends. Holding out[1] open would keep ReadLine from seeing end
    // of file after the child exits.
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    // Applies to the whole test process. Writing to a child that has gone then fails with an error
    // that SendLine and WriteLine turn into an exception, instead of ending the tests.
    signal(SIGPIPE, SIG_IGN);
}

DriverProcess::~DriverProcess() {
    // The guard matters because kill with pid -1 would signal every process the user is allowed to
    // signal.
    if (pid_ > 0) {
        Kill();
    }
}

std::string DriverProcess::SendLine(const std::string& line) {
    const std::string withBreak = line + "\n";
    if (write(toChild_, withBreak.data(), withBreak.size()) != static_cast<ssize_t>(withBreak.size())) {
        throw std::runtime_error("the driver does not read");
    }
    return ReadLine();
}

void DriverProcess::WriteLine(const std::string& line) {
    const std::string withBreak = line + "\n";
    if (write(toChild_, withBreak.data(), withBreak.size()) != static_cast<ssize_t>(withBreak.size())) {
        throw std::runtime_error("the driver does not read");
    }
}

// One read may bring several lines or part of one. With "a\nb" buffered, this returns "a" and
// keeps "b" until more bytes complete it. A last line without a line break is never returned; the
// end of output throws.
std::string DriverProcess::ReadLine() {
    while (true) {
        const auto newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            std::string answer = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return answer;
        }
        pollfd poller{fromChild_, POLLIN, 0};
        // The two minutes apply to each wait for more bytes, not to the whole line.
        if (poll(&poller, 1, 120000) <= 0) {
            throw std::runtime_error("no answer from the driver");
        }
        char chunk[4096];
        const ssize_t got = read(fromChild_, chunk, sizeof chunk);
        if (got <= 0) {
            throw std::runtime_error("the driver ended");
        }
        buffer_.append(chunk, static_cast<std::size_t>(got));
    }
}

// dump() without indentation gives a single line and escapes line breaks inside strings, as the
// line protocol requires. An answer that is not JSON makes parse throw.
nlohmann::json DriverProcess::Send(const nlohmann::json& command) {
    return nlohmann::json::parse(SendLine(command.dump()));
}

int DriverProcess::Finish() {
    // Must come before the wait: end of file on standard input is what tells the child to finish.
    close(toChild_);
    toChild_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    CloseAnswers();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int DriverProcess::StopWith(int signal) {
    kill(pid_, signal);
    int status = 0;
    // Polled so that a program that ignores the signal fails the test instead of hanging it.
    pid_t ended = 0;
    // waitpid with WNOHANG gives 0 while the child still runs. 1200 rounds of 100 ms make the two
    // minutes.
    for (int wait = 0; wait < 1200 && ended == 0; ++wait) {
        ended = waitpid(pid_, &status, WNOHANG);
        if (ended == 0) {
            usleep(100'000);
        }
    }
    if (ended == 0) {
        Kill();
        return -2;
    }
    pid_ = -1;
    if (toChild_ >= 0) {
        close(toChild_);
        toChild_ = -1;
    }
    CloseAnswers();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void DriverProcess::CloseAnswers() {
    if (fromChild_ >= 0) {
        close(fromChild_);
        fromChild_ = -1;
    }
}

void DriverProcess::Kill() {
    // SIGKILL cannot be caught or ignored, so the blocking wait that follows does return.
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (toChild_ >= 0) {
        close(toChild_);
    }
    CloseAnswers();
}

int RunBinary(const std::vector<std::string>& arguments, std::string* out, std::string* err,
              const std::string& input) {
    int in[2];
    int outPipe[2];
    int errPipe[2];
    if (pipe(in) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> all = {BinaryPath().string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(in[1]);
        close(outPipe[0]);
        close(errPipe[0]);
        auto argv = Argv(all);
        // The binary is given as a path, so PATH is not searched here. A failed start shows up as
        // exit status 127.
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty()) {
        [[maybe_unused]] const auto written = write(in[1], input.data(), input.size());
    }
    // Gives the program end of file even when there was no input to write.
    close(in[1]);
    std::string captured[2];
    // Both streams are watched together, so a program that fills one pipe while the other is quiet
    // does not get stuck on its write.
    pollfd pollers[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        if (poll(pollers, 2, 600000) <= 0) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A hang-up can arrive without readable data; reading then returns 0, which is how the
            // end of the stream is found.
            if (pollers[i].fd >= 0 && (pollers[i].revents & (POLLIN | POLLHUP)) != 0) {
                char chunk[4096];
                const ssize_t got = read(pollers[i].fd, chunk, sizeof chunk);
                if (got <= 0) {
                    close(pollers[i].fd);
                    // poll skips negative descriptors, so the finished stream no longer wakes the
                    // loop while the other one is still open.
                    pollers[i].fd = -1;
                    --open;
                } else {
                    captured[i].append(chunk, static_cast<std::size_t>(got));
                }
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (out != nullptr) {
        *out = captured[0];
    }
    if (err != nullptr) {
        *err = captured[1];
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport

// The plain text log: kept in memory for the driver, echoed to standard error and appended to pathguard.log.
#include "platform/log/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

Log::Log(const std::filesystem::path& dataDir, bool echoToStderr, std::uintmax_t maxFileBytes)
    : echo_(echoToStderr), maxFileBytes_(maxFileBytes) {
    if (dataDir.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    file_ = dataDir / "pathguard.log";
    OpenFile();
}

Log::~Log() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void Log::OpenFile() {
    // A data folder we cannot write to must not stop the game; the lines still reach stderr and the driver.
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd_ < 0) {
        if (errno == ELOOP) {
            const std::string reason = file_.string() + " is a symbolic link the game did not make";
            file_.clear();
            Write("Log: " + reason + "; the log is not written to a file");
        }
        return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        const std::string reason = file_.string() + " is not a regular file";
        file_.clear();
        Write("Log: " + reason + "; the log is not written to a file");
        return;
    }
    fileBytes_ = static_cast<std::uintmax_t>(info.st_size);
}

void Log::Rotate() {
    ::close(fd_);
    fd_ = -1;
    std::filesystem::path older = file_;
    older += ".1";
    // rename replaces a link at the old name itself, never what it points to.
    ::rename(file_.c_str(), older.c_str());
    OpenFile();
}

void Log::WriteToFile(const std::string& line) {
    if (fd_ < 0) {
        return;
    }
    if (fileBytes_ + line.size() + 1 > maxFileBytes_ && fileBytes_ > 0) {
        Rotate();
        if (fd_ < 0) {
            return;
        }
    }
    // One write per line, flushed at once, so that the file tells what happened right up to a crash and
    // lines of two runs never interleave within a line.
    std::string text = line;
    text += '\n';
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;  // a full disk loses log lines, nothing else
        }
        written += static_cast<std::size_t>(n);
    }
    fileBytes_ += written;
}

void Log::Write(const std::string& line) {
    lines_.push_back(line);
    if (lines_.size() > kMaxKeptLines) {
        lines_.pop_front();
    }
    ++untaken_;
    if (untaken_ > lines_.size()) {
        ++droppedUntaken_;
        untaken_ = lines_.size();
    }
    if (echo_) {
        std::cerr << line << '\n';
    }
    WriteToFile(line);
}

std::vector<std::string> Log::TakeRecent() {
    std::vector<std::string> recent;
    if (droppedUntaken_ > 0) {
        recent.push_back("Log: " + std::to_string(droppedUntaken_) +
                         " earlier line(s) were not kept in memory");
    }
    recent.insert(recent.end(), lines_.end() - static_cast<std::ptrdiff_t>(untaken_), lines_.end());
    untaken_ = 0;
    droppedUntaken_ = 0;
    return recent;
}

}  // namespace engine

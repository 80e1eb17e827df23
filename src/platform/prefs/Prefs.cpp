// The stored preferences on disk: loading with every kind of damaged file set aside, and the durable save.
#include "platform/prefs/Prefs.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

constexpr const char* kFileName = "prefs.json";
constexpr const char* kBadFileName = "prefs.json.bad";
constexpr const char* kTempFileName = "prefs.json.tmp";
// Our own file holds a few dozen short entries; anything this large is not one we wrote.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1024} * 1024;

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Reads the whole file, or says why the file is not one we can use.
std::optional<std::string> ReadCapped(const std::filesystem::path& file, std::string& problem) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (std::filesystem::is_directory(status)) {
        problem = "a directory, not a file";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        problem = "not a regular file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "unreadable (" + ErrnoText(errno) + ")";
        return std::nullopt;
    }
    // Read one byte past the cap so that a file that grew after the size check is still caught.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        problem = "unreadable";
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        problem = "larger than 1 MiB";
        return std::nullopt;
    }
    if (text.empty()) {
        problem = "empty";
        return std::nullopt;
    }
    return text;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Prefs::Prefs(std::filesystem::path dataDir, Logger log) : dataDir_(std::move(dataDir)), log_(std::move(log)) {
    LoadFromDisk();
}

std::filesystem::path Prefs::FilePath() const {
    return dataDir_.empty() ? std::filesystem::path{} : dataDir_ / kFileName;
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    const auto found = ints_.find(key);
    return found == ints_.end() ? defaultValue : found->second;
}

void Prefs::SetInt(const std::string& key, int value) {
    ints_[key] = value;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto found = strings_.find(key);
    return found == strings_.end() ? defaultValue : found->second;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    strings_[key] = value;
}

void Prefs::LoadFromDisk() {
    if (dataDir_.empty()) {
        return;
    }
    const std::filesystem::path file = FilePath();
    std::error_code error;
    // A first run has no file (or not even the folder): nothing to report.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
        return;
    }

    std::string problem;
    nlohmann::json document;
    if (const auto text = ReadCapped(file, problem)) {
        document = nlohmann::json::parse(*text, nullptr, false);
        if (document.is_discarded()) {
            problem = "not valid JSON";
        } else if (!document.is_object()) {
            problem = "not a JSON object";
        } else if ((document.contains("ints") && !document["ints"].is_object()) ||
                   (document.contains("strings") && !document["strings"].is_object())) {
            problem = R"(not shaped as {"ints": {...}, "strings": {...}})";
        }
    }

    if (!problem.empty()) {
        const std::filesystem::path bad = dataDir_ / kBadFileName;
        std::filesystem::remove_all(bad, error);
        std::filesystem::rename(file, bad, error);
        if (!log_) {
            return;
        }
        if (error) {
            log_("Prefs: " + file.string() + " is " + problem + " and could not be set aside (" +
                 error.message() + "); starting with empty preferences");
        } else {
            log_("Prefs: " + file.string() + " is " + problem + "; moved to " + bad.string() +
                 ", starting with empty preferences");
        }
        return;
    }

    // A value of the wrong kind is dropped on its own; the rest of the file is still good.
    if (const auto ints = document.find("ints"); ints != document.end()) {
        for (const auto& [key, value] : ints->items()) {
            if (value.is_number_integer()) {
                const auto number = value.get<std::int64_t>();
                const bool fits = value.is_number_unsigned()
                                      ? value.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                      : number >= std::numeric_limits<int>::min() &&
                                            number <= std::numeric_limits<int>::max();
                if (fits) {
                    ints_[key] = static_cast<int>(number);
                }
            }
        }
    }
    if (const auto strings = document.find("strings"); strings != document.end()) {
        for (const auto& [key, value] : strings->items()) {
            if (value.is_string()) {
                strings_[key] = value.get<std::string>();
            }
        }
    }
}

bool Prefs::Save() {
    if (dataDir_.empty()) {
        return true;
    }
    const std::filesystem::path file = FilePath();
    const std::filesystem::path temp = dataDir_ / kTempFileName;

    auto fail = [&](const std::string& what) {
        if (!reportedWriteFailure_) {
            reportedWriteFailure_ = true;
            if (log_) {
                log_("Prefs: cannot save " + file.string() + " (" + what + "); keeping the values in memory");
            }
        }
        return false;
    };

    std::error_code error;
    std::filesystem::create_directories(dataDir_, error);
    if (error) {
        return fail("create " + dataDir_.string() + ": " + error.message());
    }

    const nlohmann::json document = {{"ints", ints_}, {"strings", strings_}};
    // Texts that are not valid UTF-8 are stored with replacement characters rather than lost entirely.
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return fail("open " + temp.string() + ": " + ErrnoText(errno));
    }
    std::string problem;
    if (!WriteAll(fd, text)) {
        problem = "write " + temp.string() + ": " + ErrnoText(errno);
    } else if (::fsync(fd) != 0) {
        problem = "sync " + temp.string() + ": " + ErrnoText(errno);
    }
    if (::close(fd) != 0 && problem.empty()) {
        problem = "close " + temp.string() + ": " + ErrnoText(errno);
    }
    if (problem.empty() && ::rename(temp.c_str(), file.c_str()) != 0) {
        problem = "rename to " + file.string() + ": " + ErrnoText(errno);
    }
    if (!problem.empty()) {
        ::unlink(temp.c_str());
        return fail(problem);
    }

    // The rename only survives a power loss once the directory entry itself is on disk.
    const int dirFd = ::open(dataDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return fail("open " + dataDir_.string() + ": " + ErrnoText(errno));
    }
    // Some file systems cannot sync a directory at all (EINVAL); the file itself is already safe there.
    const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;
    const int syncError = errno;
    ::close(dirFd);
    if (!synced) {
        return fail("sync " + dataDir_.string() + ": " + ErrnoText(syncError));
    }

    reportedWriteFailure_ = false;
    return true;
}

}  // namespace engine

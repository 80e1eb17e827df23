// The stored preferences on disk: the folder's lock, loading with every kind of damaged file set aside,
// and the durable save.
#include "platform/prefs/Prefs.h"

#include "platform/core/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

constexpr const char* kFileName = "prefs.json";
constexpr const char* kBadFileName = "prefs.json.bad";
constexpr const char* kLockFileName = "pathguard.lock";
// Our own file holds a few dozen short entries; anything this large is not one we wrote.
constexpr std::size_t kMaxFileBytes = std::size_t{1024} * 1024;
// Set-aside copies beyond this many replace the last one rather than fill the disk.
constexpr int kMaxBadCopies = 100;

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// What reading the file gave: its text, a damage that makes it unusable (set aside), or a passing
// failure that says nothing about the file (left alone).
struct ReadResult {
    std::optional<std::string> text;
    std::string damage;
    std::string passing;
};

ReadResult ReadCapped(const std::filesystem::path& file) {
    ReadResult result;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == EISDIR) {
            result.damage = "a directory, not a file";
        } else {
            result.passing = "unreadable (" + ErrnoText(error) + ")";
        }
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.passing = "unreadable (" + ErrnoText(errno) + ")";
    } else if (S_ISDIR(info.st_mode)) {
        result.damage = "a directory, not a file";
    } else if (!S_ISREG(info.st_mode)) {
        result.damage = "not a regular file";
    }
    if (!result.damage.empty() || !result.passing.empty()) {
        ::close(fd);
        return result;
    }
    // Read one byte past the cap so that a file that grew after a size check is still caught.
    std::string text(kMaxFileBytes + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            result.passing = "unreadable (" + ErrnoText(errno) + ")";
            ::close(fd);
            return result;
        }
        if (n == 0) {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(filled);
    if (text.size() > kMaxFileBytes) {
        result.damage = "larger than 1 MiB";
    } else if (text.empty()) {
        result.damage = "empty";
    } else {
        result.text = std::move(text);
    }
    return result;
}

bool IsLink(const std::filesystem::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

Prefs::Prefs(std::filesystem::path dataDir, Logger log) : dataDir_(std::move(dataDir)), log_(std::move(log)) {
    if (dataDir_.empty()) {
        return;
    }
    LockFolder();
    if (lockFd_ >= 0) {
        RemoveStaleTemporaries();
    }
    LoadFromDisk();
}

Prefs::~Prefs() {
    if (lockFd_ >= 0) {
        ::close(lockFd_);  // also releases the lock
    }
}

void Prefs::LockFolder() {
    std::error_code error;
    std::filesystem::create_directories(dataDir_, error);
    const std::filesystem::path lockFile = dataDir_ / kLockFileName;
    lockFd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockFd_ < 0) {
        if (errno == ELOOP) {
            keepFileReason_ = lockFile.string() + " is a symbolic link the game did not make";
            if (log_) {
                log_("Prefs: " + keepFileReason_ + "; this run does not save");
            }
        }
        // A folder we cannot write to is reported by the first save.
        return;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
        return;
    }
    const int lockError = errno;
    if (lockError == EWOULDBLOCK) {
        folderInUse_ = true;
        ::close(lockFd_);
        lockFd_ = -1;
    }
    // Elsewhere (a file system or a browser without locks) the run goes on as the only one.
}

// A run that was killed while saving leaves its temporary file; only the owner of the folder may
// clear them, since another run's save may be under way.
void Prefs::RemoveStaleTemporaries() {
    std::error_code error;
    const std::string prefix = TemporaryPrefix(dataDir_ / kFileName);
    for (auto it = std::filesystem::directory_iterator(dataDir_, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) || name == std::string(kFileName) + ".tmp") {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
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

void Prefs::SetAside(const std::filesystem::path& file, const std::string& problem) {
    // Earlier copies stay: each may be the only trace of the progress it held.
    std::filesystem::path bad = dataDir_ / kBadFileName;
    std::error_code error;
    for (int number = 1;
         std::filesystem::exists(std::filesystem::symlink_status(bad, error)) && number <= kMaxBadCopies;
         ++number) {
        bad = dataDir_ / (std::string(kBadFileName) + "." + std::to_string(number));
    }
    if (std::filesystem::exists(std::filesystem::symlink_status(bad, error))) {
        std::filesystem::remove_all(bad, error);
    }
    error.clear();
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
}

void Prefs::LoadFromDisk() {
    const std::filesystem::path file = FilePath();
    std::error_code error;
    // A first run has no file (or not even the folder): nothing to report.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
        return;
    }
    if (IsLink(file)) {
        keepFileReason_ = file.string() + " is a symbolic link the game did not make";
        if (log_) {
            log_("Prefs: " + keepFileReason_ + "; not reading it, and this run does not save");
        }
        return;
    }

    const ReadResult read = ReadCapped(file);
    if (!read.passing.empty()) {
        // Saving now would replace progress that is only out of reach for the moment.
        keepFileReason_ = file.string() + " is " + read.passing;
        if (log_) {
            log_("Prefs: " + keepFileReason_ +
                 "; starting with empty preferences, and this run does not save");
        }
        return;
    }
    Contents contents;
    if (read.text) {
        contents = Parse(*read.text);
    } else {
        contents.problem = read.damage;
    }
    if (!contents.problem.empty()) {
        if (folderInUse_) {
            // The owner of the folder decides what happens to its file.
            keepFileReason_ = file.string() + " is " + contents.problem;
            return;
        }
        SetAside(file, contents.problem);
        return;
    }
    ints_ = std::move(contents.ints);
    strings_ = std::move(contents.strings);
    const std::vector<std::string>& dropped = contents.dropped;
    if (!dropped.empty() && log_) {
        std::string names;
        for (const std::string& name : dropped) {
            names += (names.empty() ? "" : ", ") +
                     nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            if (names.size() > 200) {
                names += ", ...";
                break;
            }
        }
        log_("Prefs: " + file.string() + " holds " + std::to_string(dropped.size()) +
             " value(s) of the wrong kind, ignored: " + names);
    }
}

Prefs::Contents Prefs::Parse(std::string_view text) {
    Contents contents;
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        contents.problem = "not valid JSON";
        return contents;
    }
    if (!document.is_object()) {
        contents.problem = "not a JSON object";
        return contents;
    }
    if ((document.contains("ints") && !document["ints"].is_object()) ||
        (document.contains("strings") && !document["strings"].is_object())) {
        contents.problem = R"(not shaped as {"ints": {...}, "strings": {...}})";
        return contents;
    }
    // A value of the wrong kind is dropped on its own; the rest of the file is still good.
    if (const auto ints = document.find("ints"); ints != document.end()) {
        for (const auto& [key, value] : ints->items()) {
            bool fits = false;
            if (value.is_number_unsigned()) {
                fits =
                    value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
            } else if (value.is_number_integer()) {
                const auto number = value.get<std::int64_t>();
                fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
            }
            if (fits) {
                contents.ints[key] = static_cast<int>(value.get<std::int64_t>());
            } else {
                contents.dropped.push_back("ints/" + key);
            }
        }
    }
    if (const auto strings = document.find("strings"); strings != document.end()) {
        for (const auto& [key, value] : strings->items()) {
            if (value.is_string()) {
                contents.strings[key] = value.get<std::string>();
            } else {
                contents.dropped.push_back("strings/" + key);
            }
        }
    }
    return contents;
}

std::string Prefs::Format(const std::map<std::string, int>& ints,
                          const std::map<std::string, std::string>& strings) {
    const nlohmann::json document = {{"ints", ints}, {"strings", strings}};
    // Texts that are not valid UTF-8 are stored with replacement characters rather than lost entirely.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool Prefs::Fail(const std::string& kind, const std::string& what) {
    if (reportedFailures_.insert(kind).second && log_) {
        log_("Prefs: cannot save " + FilePath().string() + " (" + what + "); keeping the values in memory");
    }
    return false;
}

bool Prefs::Save() {
    if (dataDir_.empty()) {
        return true;
    }
    if (folderInUse_) {
        return Fail("in use", "the data folder " + dataDir_.string() + " is in use by another Pathguard");
    }
    if (!keepFileReason_.empty()) {
        return Fail("kept", keepFileReason_);
    }
    std::error_code error;
    std::filesystem::create_directories(dataDir_, error);
    if (error) {
        return Fail("folder", "create " + dataDir_.string() + ": " + error.message());
    }
    if (lockFd_ < 0) {
        // The folder may have appeared only now (it could not be made at the start).
        LockFolder();
        if (folderInUse_) {
            return Fail("in use", "the data folder " + dataDir_.string() + " is in use by another Pathguard");
        }
        if (!keepFileReason_.empty()) {
            return Fail("kept", keepFileReason_);
        }
    }

    const std::string text = Format(ints_, strings_);
    if (const auto failure = WriteFileAtomically(FilePath(), text)) {
        return Fail(failure->step, failure->message);
    }
    if (onSaved_) {
        onSaved_();
    }
    return true;
}

}  // namespace engine

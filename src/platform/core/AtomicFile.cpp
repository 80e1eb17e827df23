/*
 * Writes the new contents to a sibling temporary file, then renames it over the target. The steps
 * run in a fixed order, and the first to fail decides the error returned. Any failure between
 * creating the temporary file and renaming it leaves the target untouched and unlinks the
 * temporary file. WriteAll and the system calls report through errno, which is turned into text
 * before another call can change it.
 */
#include "platform/core/AtomicFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Unique across processes (the pid), threads and calls (the counter), and across a pid reused after a
// crash (the random part).
std::string UniqueSuffix() {
    // Both statics are shared by all threads: the atomic counter gives each call its own number,
    // and the salt is drawn once, on the first call.
    static std::atomic<unsigned long> counter{0};
    static const unsigned long salt = [] {
        std::random_device device;
        return (static_cast<unsigned long>(device()) << 16U) ^ device();
    }();
    const unsigned long number = counter.fetch_add(1);
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%ld-%lu-%lx", static_cast<long>(::getpid()), number,
                  salt ^ (number * 0x9E3779B1UL));
    return text.data();
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A zero-byte write would make this loop spin forever, so it becomes an error, with errno
        // set for the caller's message.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string TemporaryPrefix(const std::filesystem::path& file) {
    return file.filename().string() + ".tmp-";
}

std::optional<FileWriteError> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                                  AtomicWriteOptions options) {
    // A bare name such as "save.dat" has no parent, so "." stands in; the folder is opened by this
    // path later. Keeping the temporary file beside the target also keeps the rename within one
    // directory.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    struct stat target {};
    // lstat looks at a link itself, not at what it points to. A missing target passes, so a first
    // write works.
    if (::lstat(file.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        // Renaming over a device, a folder or a link would replace something the game did not make.
        const char* what = S_ISLNK(target.st_mode) ? "a symbolic link" : "not a regular file";
        return FileWriteError{"target", file.string() + " is " + what + "; not replacing it"};
    }

    std::filesystem::path temp;
    int fd = -1;
    // Only a name collision (EEXIST) earns another try with a fresh suffix; other errors end the
    // loop at once.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = folder / (TemporaryPrefix(file) + UniqueSuffix());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return FileWriteError{"open", "create " + temp.string() + ": " + ErrnoText(errno)};
    }

    std::optional<FileWriteError> failure;
    struct stat written {};
    if (!WriteAll(fd, bytes)) {
        failure = FileWriteError{"write", "write " + temp.string() + ": " + ErrnoText(errno)};
    } else if (::fsync(fd) != 0) {
        failure = FileWriteError{"sync", "sync " + temp.string() + ": " + ErrnoText(errno)};
    } else if (::fstat(fd, &written) != 0 || static_cast<std::uintmax_t>(written.st_size) != bytes.size()) {
        failure = FileWriteError{"size", temp.string() + " holds " + std::to_string(written.st_size) +
                                             " bytes of " + std::to_string(bytes.size())};
    } else if (options.mode != 0600 && ::fchmod(fd, options.mode) != 0) {
        failure = FileWriteError{"mode", "chmod " + temp.string() + ": " + ErrnoText(errno)};
    }
    // The descriptor is closed on every path, but a close error never hides an earlier failure.
    if (::close(fd) != 0 && !failure) {
        failure = FileWriteError{"close", "close " + temp.string() + ": " + ErrnoText(errno)};
    }
    if (!failure && ::rename(temp.c_str(), file.c_str()) != 0) {
        failure = FileWriteError{
            "rename", "rename " + temp.string() + " to " + file.string() + ": " + ErrnoText(errno)};
    }
    if (failure) {
        ::unlink(temp.c_str());
        return failure;
    }

    // The rename has already happened, so a "folder" error means the target holds the new contents
    // but may not survive a power loss.
    if (options.syncFolder) {
        const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0) {
            return FileWriteError{"folder", "open " + folder.string() + ": " + ErrnoText(errno)};
        }
        // Some file systems cannot sync a folder at all (EINVAL); the file itself is already safe there.
        const bool synced = ::fsync(folderFd) == 0 || errno == EINVAL;
        // Saved because close may overwrite errno.
        const int syncError = errno;
        ::close(folderFd);
        if (!synced) {
            return FileWriteError{"folder", "sync " + folder.string() + ": " + ErrnoText(syncError)};
        }
    }
    return std::nullopt;
}

}  // namespace engine

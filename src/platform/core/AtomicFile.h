// Replacing a file so that a reader, a second instance or a crash sees either the old contents or the
// new ones, never a mixture or an empty file: the bytes go to a temporary file of a unique name beside
// the target (created exclusively, never through a link), are synced and their size checked, and the
// temporary file is renamed over the target.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace engine {

struct FileWriteError {
    std::string step;     // one word: "open", "write", "sync", "size", "close", "rename", "target"...
    std::string message;  // the whole reason, naming the file
};

struct AtomicWriteOptions {
    mode_t mode = 0600;
    // The rename survives a power loss only once the folder's entry is on disk too.
    bool syncFolder = true;
};

std::optional<FileWriteError> WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                                  AtomicWriteOptions options = {});

// The prefix every temporary file of WriteFileAtomically for this target starts with.
std::string TemporaryPrefix(const std::filesystem::path& file);

}  // namespace engine

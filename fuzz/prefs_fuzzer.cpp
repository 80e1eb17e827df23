// Hostile stored preferences: every input is the prefs.json a player's data folder holds. The store must
// open whatever it finds (setting damage aside), and what it saves must read back exactly.
#include "Harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // In memory where the system offers it: every input is written, synced and renamed.
    static const std::filesystem::path kFolder =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("pathguard-fuzz-prefs-" + std::to_string(getpid()));
    const std::string broken =
        fuzzharness::FeedPrefs(kFolder, std::string_view(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "stored preferences broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}

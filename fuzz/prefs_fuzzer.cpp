// Hostile stored preferences: every input is the text of the prefs.json a player's data folder holds.
// The store must read whatever it finds or refuse it with a reason, and what it saves must read back
// exactly.
#include "Harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken =
        fuzzharness::FeedPrefs(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "stored preferences broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}

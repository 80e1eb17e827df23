// Hostile replay files: every input is read as a replay and, when it reads, played on the small sample
// content of the test fixtures for a few hundred frames.
#include "Harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path kFixtures = PATHGUARD_FUZZ_FIXTURES_DIR;
    const std::string broken =
        fuzzharness::FeedReplay(kFixtures, std::string_view(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "replay contract broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}

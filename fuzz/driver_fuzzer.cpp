// Hostile automation input: every input is a run of command lines for the driver on a headless engine
// (made once for the run) showing the small sample scene of the test fixtures, loaded again after an
// input that changed it. Every line must get one JSON answer.
#include "Harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzharness::DriverStage stage(PATHGUARD_FUZZ_FIXTURES_DIR, "Sample");
    const std::string broken = stage.Feed(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "driver contract broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}

// Hostile content: every input is read as a scene document, as a template file and as a scene file
// under `--check-content`, on engines with the shipped content and the game's kinds, made once for the
// run. The loader and the checks must report problems, never crash or hang.
#include "Harness.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Every input is written twice into these folders: in memory where the system offers it, since on a disk
// each rewrite of a file flushes it.
std::filesystem::path Scratch(const char* what) {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    return base / ("pathguard-fuzz-" + std::to_string(getpid()) + "-" + std::string(what));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path kContent = PATHGUARD_FUZZ_CONTENT_DIR;
    static const auto kShipped = fuzzharness::MakeGameEngine(kContent);
    static const fuzzharness::ContentSandbox kTemplates(kContent, Scratch("templates"));
    static const auto kTemplateEngine = fuzzharness::MakeGameEngine(kTemplates.ContentDir());
    static const fuzzharness::ContentSandbox kChecked(kContent, Scratch("checked"));
    static const auto kChecker = fuzzharness::MakeGameEngine(kChecked.ContentDir());
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzharness::FeedScene(*kShipped, bytes);
    fuzzharness::FeedTemplate(*kTemplateEngine, kTemplates, bytes);
    fuzzharness::FeedCheck(*kChecker, kChecked, bytes);
    return 0;
}

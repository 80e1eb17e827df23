/*
 * Builds configured engines for the benchmarks and answers which levels exist and how much memory
 * the process has held at its peak. Each engine takes the next numbered folder under one temporary
 * root, which is made on the first request. The root lives in a function-local static, so a normal
 * program end removes it with everything inside.
 */
#include "BenchEngine.h"

#include "game/GameSetup.h"
#include "platform/engine/Engine.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace bench {

namespace {

constexpr int kLevels = 15;

// The data folders made by this program go when it ends.
class DataFolders {
public:
    DataFolders() = default;
    DataFolders(const DataFolders&) = delete;
    DataFolders& operator=(const DataFolders&) = delete;
    DataFolders(DataFolders&&) = delete;
    DataFolders& operator=(DataFolders&&) = delete;
    ~DataFolders() {
        // The error_code overload keeps a failed removal from throwing out of a destructor, which
        // would end the program.
        std::error_code ignored;
        if (!root_.empty()) {
            std::filesystem::remove_all(root_, ignored);
        }
    }

    std::filesystem::path Fresh() {
        const std::lock_guard lock(mutex_);
        if (root_.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "pathguard-bench-XXXXXX").string();
            // mkdtemp writes the final name over the six X characters, hence the modifiable
            // string. On failure root_ stays empty: this call returns an empty path and the next
            // one tries again.
            if (mkdtemp(pattern.data()) == nullptr) {
                return {};
            }
            root_ = pattern;
        }
        std::filesystem::path dir = root_ / std::to_string(next_++);
        std::filesystem::create_directories(dir);
        return dir;
    }

private:
    std::mutex mutex_;
    std::filesystem::path root_;
    int next_ = 0;
};

DataFolders& Folders() {
    static DataFolders folders;
    return folders;
}

}  // namespace

std::filesystem::path ContentDir() {
    return PATHGUARD_CONTENT_DIR;
}

std::unique_ptr<engine::Engine> MakeGameEngine(std::uint64_t seed) {
    engine::EngineConfig config;
    config.contentDir = ContentDir();
    config.dataDir = Folders().Fresh();
    config.seed = seed;
    config.echoLogToStderr = false;
    auto engine = std::make_unique<engine::Engine>(std::move(config));
    game::ConfigureGame(*engine);
    return engine;
}

std::vector<std::string> LevelsPresent() {
    std::vector<std::string> levels;
    for (int n = 1; n <= kLevels; ++n) {
        const std::string name = "Level" + std::to_string(n);
        if (std::filesystem::exists(ContentDir() / "scenes" / (name + ".json"))) {
            levels.push_back(name);
        }
    }
    return levels;
}

std::uint64_t PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // Skips the six characters of "VmHWM:"; the number after it is in units of 1024 bytes,
            // so 2048 gives 2097152.
            std::istringstream fields(line.substr(6));
            std::uint64_t kilobytes = 0;
            fields >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

}  // namespace bench

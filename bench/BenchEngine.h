// The engine every benchmark measures: headless, on the shipped content, with the game configured as the
// pathguard program configures it, and a data folder of its own so that no run sees another's progress.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace bench {

std::filesystem::path ContentDir();

std::unique_ptr<engine::Engine> MakeGameEngine(std::uint64_t seed = 1);

// Level1 to Level15, those whose scene files exist now (the levels are still being written).
std::vector<std::string> LevelsPresent();

// The process's peak resident set so far (VmHWM), in bytes; 0 when the system does not say.
std::uint64_t PeakResidentBytes();

}  // namespace bench

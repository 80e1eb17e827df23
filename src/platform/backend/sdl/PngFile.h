// Screenshots as PNG files: encoded in memory first, then written with the checks of WriteFileAtomically,
// so a full disk, a device or a bad path is an error with its reason rather than a truncated picture.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace engine {

bool SavePngFile(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);

}  // namespace engine

// Shared start-up of SDL, SDL_ttf and SDL_image. Several engines (tests, the headless screenshot renderer
// beside a window) may use them in one process, so every user holds one of these and the libraries shut
// down when the last one goes.
#pragma once

#include <SDL.h>

#include <string>

namespace engine {

class SdlLibraries {
public:
    // subsystems: SDL_INIT_VIDEO, SDL_INIT_AUDIO... or 0 when only fonts and pictures are needed.
    explicit SdlLibraries(Uint32 subsystems = 0);
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
    SdlLibraries(SdlLibraries&&) = delete;
    SdlLibraries& operator=(SdlLibraries&&) = delete;
    ~SdlLibraries();

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    bool shared_ = false;
    Uint32 subsystems_ = 0;
    std::string error_;
};

}  // namespace engine

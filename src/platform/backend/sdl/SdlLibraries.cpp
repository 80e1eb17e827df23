/*
 * Counts live holders under one mutex: the first constructor starts SDL, SDL_ttf and SDL_image,
 * and the destructor that brings the count to zero stops them in reverse. A constructor that fails
 * partway undoes what it started, leaves shared_ false and records the reason for Ok and Error.
 */
#include "platform/backend/sdl/SdlLibraries.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <mutex>

namespace engine {

namespace {

std::mutex& UsersMutex() {
    static std::mutex mutex;
    return mutex;
}

int users = 0;

}  // namespace

SdlLibraries::SdlLibraries(Uint32 subsystems) {
    const std::lock_guard lock(UsersMutex());
    if (users == 0) {
        if (SDL_Init(0) != 0) {
            error_ = std::string("SDL: ") + SDL_GetError();
            return;
        }
        if (TTF_Init() != 0) {
            error_ = std::string("SDL_ttf: ") + TTF_GetError();
            SDL_Quit();
            return;
        }
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
            error_ = std::string("SDL_image: ") + IMG_GetError();
            TTF_Quit();
            SDL_Quit();
            return;
        }
    }
    ++users;
    // A failed subsystem start below leaves this true, so the destructor still gives the share
    // back even though Ok is false.
    shared_ = true;
    // SDL counts subsystem users itself, so each holder asks for its own.
    if (subsystems != 0) {
        if (SDL_InitSubSystem(subsystems) != 0) {
            error_ = SDL_GetError();
        } else {
            subsystems_ = subsystems;
        }
    }
}

SdlLibraries::~SdlLibraries() {
    const std::lock_guard lock(UsersMutex());
    if (subsystems_ != 0) {
        SDL_QuitSubSystem(subsystems_);
    }
    if (shared_ && --users == 0) {
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
}

}  // namespace engine

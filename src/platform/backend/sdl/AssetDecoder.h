// Opens pictures and fonts with SDL_image and SDL_ttf as the renderer does, for `--check-content`: a
// file that exists but does not decode would otherwise only show up as a missing sprite or label in play.
#pragma once

#include "platform/backend/sdl/SdlLibraries.h"
#include "platform/content/AssetNames.h"

#include <filesystem>
#include <string>

namespace engine {

class AssetDecoder {
public:
    // "" when the file decodes, else why it does not.
    std::string Decode(AssetKind kind, const std::filesystem::path& file) const;

private:
    SdlLibraries libraries_;
};

}  // namespace engine

#include "platform/backend/sdl/AssetDecoder.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

namespace engine {

namespace {

// Turkish letters as well: a font that opens but lacks them would draw the menus with holes.
constexpr const char* kSampleText = "Ag \xC4\xB1\xC4\xB0\xC5\x9F\xC4\x9F\xC3\xA7\xC3\xB6\xC3\xBC";
constexpr int kSamplePointSize = 16;

std::string DecodePicture(const std::filesystem::path& file) {
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    if (surface == nullptr) {
        return std::string("not a picture SDL_image can read (") + IMG_GetError() + ")";
    }
    const bool empty = surface->w <= 0 || surface->h <= 0;
    SDL_FreeSurface(surface);
    return empty ? "the picture has no pixels" : "";
}

std::string DecodeFont(const std::filesystem::path& file) {
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), kSamplePointSize);
    if (font == nullptr) {
        return std::string("not a font SDL_ttf can read (") + TTF_GetError() + ")";
    }
    SDL_Surface* sample = TTF_RenderUTF8_Blended(font, kSampleText, SDL_Color{255, 255, 255, 255});
    std::string failure;
    if (sample == nullptr) {
        failure = std::string("the font opens but draws no text (") + TTF_GetError() + ")";
    }
    SDL_FreeSurface(sample);
    TTF_CloseFont(font);
    return failure;
}

}  // namespace

std::string AssetDecoder::Decode(AssetKind kind, const std::filesystem::path& file) const {
    if (!libraries_.Ok()) {
        return "the picture and font libraries did not start: " + libraries_.Error();
    }
    switch (kind) {
        case AssetKind::Picture:
            return DecodePicture(file);
        case AssetKind::Font:
            return DecodeFont(file);
        case AssetKind::Sound:
            break;
    }
    return "";
}

}  // namespace engine

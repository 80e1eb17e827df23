#include "platform/backend/sdl/AssetDecoder.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdio>

namespace engine {

namespace {

// Turkish letters as well: a font that opens but lacks them would draw the menus with holes.
constexpr const char* kSampleText = "Ag \xC4\xB1\xC4\xB0\xC5\x9F\xC4\x9F\xC3\xA7\xC3\xB6\xC3\xBC";
// Every Turkish letter as a code point, capitals too (the menus are in capitals): SDL_ttf draws a
// missing letter as a box without failing, so each one is asked for by itself.
constexpr std::array<Uint32, 14> kSampleLetters{U'A',      U'g',      U'\u0131', U'\u0130', U'\u015F',
                                                U'\u015E', U'\u011F', U'\u011E', U'\u00E7', U'\u00C7',
                                                U'\u00F6', U'\u00D6', U'\u00FC', U'\u00DC'};
constexpr int kSamplePointSize = 16;

std::string MissingLetters(TTF_Font* font) {
    std::string missing;
    for (const Uint32 letter : kSampleLetters) {
        if (TTF_GlyphIsProvided32(font, letter) == 0) {
            std::array<char, 16> code{};
            std::snprintf(code.data(), code.size(), "U+%04X", static_cast<unsigned>(letter));
            missing += (missing.empty() ? "" : " ") + std::string(code.data());
        }
    }
    return missing;
}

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
    } else if (const std::string missing = MissingLetters(font); !missing.empty()) {
        failure = "it has no letters for " + missing;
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

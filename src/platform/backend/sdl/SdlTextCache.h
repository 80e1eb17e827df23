// Labels rendered into textures with SDL_ttf, at the size they take on the output so they stay sharp,
// wrapped at their box's width and aligned line by line. Fonts and finished textures are kept in
// least-recently-used caches, so a label that stays the same is rendered once, not every frame.
#pragma once

#include "platform/backend/sdl/CanvasAssets.h"
#include "platform/backend/sdl/LruCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace engine {

struct DrawText;

struct TextTexture {
    std::shared_ptr<SDL_Texture> texture;  // null when the text shows nothing
    int width = 0;                         // output pixels
    int height = 0;
    bool coloured = false;  // colours are baked in (rich text): modulate the alpha only
};

class SdlTextCache {
public:
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr std::size_t kDefaultCapacity = 512;
    // Also bounded by pixels: a few full-width paragraphs on a large display must not fill the memory.
    static constexpr std::size_t kDefaultByteBudget = std::size_t{32} << 20U;

    SdlTextCache(SDL_Renderer* renderer, CanvasAssets assets, std::size_t capacity = kDefaultCapacity,
                 std::size_t byteBudget = kDefaultByteBudget);

    // The label as drawn at the given output scale; nullptr when no font can be opened.
    const TextTexture* Get(const DrawText& text, float scale);

    // The renderer's textures were lost: every label is rendered again when next asked for. Fonts are
    // not the renderer's and stay open.
    void ForgetTextures();

    std::size_t Size() const { return texts_.Size(); }
    std::size_t FontCount() const { return fonts_.Size(); }
    std::size_t Bytes() const { return bytes_; }

private:
    using FontPtr = std::shared_ptr<TTF_Font>;

    const std::string& FontFile(const std::string& name);
    TTF_Font* Font(const std::string& file, int pointSize, bool bold);
    TextTexture Render(const DrawText& text, const std::string& file, int pointSize, int wrapWidth);

    SDL_Renderer* renderer_;
    CanvasAssets assets_;
    std::unordered_map<std::string, std::string> fontFiles_;  // font name -> file ("" when none opens)
    std::set<std::string> brokenFiles_;
    LruCache<std::string, FontPtr> fonts_{64};
    std::size_t byteBudget_;
    std::size_t bytes_ = 0;
    LruCache<std::string, TextTexture> texts_;  // last: its evictions update bytes_
};

}  // namespace engine

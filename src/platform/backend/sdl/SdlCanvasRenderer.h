// Rasterises a render list with an SDL_Renderer: the window's GPU renderer or a software renderer on a
// surface, drawn the same way. The reference screen is letter-boxed into the output; pictures, the soft
// circle used for ellipses and rendered labels are made once and kept.
#pragma once

#include "platform/backend/sdl/CanvasAssets.h"
#include "platform/backend/sdl/Letterbox.h"
#include "platform/backend/sdl/SdlLibraries.h"
#include "platform/backend/sdl/SdlTextCache.h"
#include "platform/core/Math.h"
#include "platform/render/Picture.h"

#include <SDL.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RenderList;
struct DrawLine;
struct DrawQuad;
struct DrawText;

class SdlCanvasRenderer {
public:
    SdlCanvasRenderer(SDL_Renderer* renderer, CanvasAssets assets);
    SdlCanvasRenderer(const SdlCanvasRenderer&) = delete;
    SdlCanvasRenderer& operator=(const SdlCanvasRenderer&) = delete;
    SdlCanvasRenderer(SdlCanvasRenderer&&) = delete;
    SdlCanvasRenderer& operator=(SdlCanvasRenderer&&) = delete;
    ~SdlCanvasRenderer();

    // Draws the whole frame into the renderer's output; presenting is the caller's.
    void Render(const RenderList& list);

    bool Ok() const { return libraries_.Ok(); }
    const std::string& Error() const { return libraries_.Error(); }
    std::size_t TextCacheSize() const { return texts_.Size(); }

private:
    using TexturePtr = std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)>;
    // A quad's four corners, and the picture coordinates that go with them.
    using Corners = std::array<Vec2, 4>;
    using CornerUvs = std::array<SDL_FPoint, 4>;

    void DrawQuadItem(const DrawQuad& quad, const Letterbox& box);
    void DrawRoundedQuad(const Corners& corners, float radius, SDL_Color colour);
    void DrawLineItem(const DrawLine& line, const Letterbox& box);
    void DrawTextItem(const DrawText& text, const Letterbox& box);
    // Corners in output pixels, in the order bottom-left, bottom-right, top-right, top-left.
    void DrawGeometry(SDL_Texture* texture, const Corners& corners, const CornerUvs& uv, SDL_Color colour);
    SDL_Texture* PictureTexture(Picture picture);
    SDL_Texture* Checker();
    SDL_Texture* Circle();
    TexturePtr MakeTexture(SDL_Surface* surface, SDL_ScaleMode scaleMode);

    SdlLibraries libraries_;  // first: it outlives the fonts and textures below
    SDL_Renderer* renderer_;
    CanvasAssets assets_;
    SdlTextCache texts_;
    TexturePtr checker_{nullptr, SDL_DestroyTexture};
    TexturePtr circle_{nullptr, SDL_DestroyTexture};
    struct PictureSlot {
        bool loaded = false;  // tried: a missing picture keeps no texture and draws the checker
        TexturePtr texture{nullptr, SDL_DestroyTexture};
    };
    std::vector<PictureSlot> pictures_;  // by picture id
    std::vector<SDL_Vertex> vertices_;   // scratch for rounded quads, kept to avoid allocating per frame
    std::vector<int> indices_;
};

}  // namespace engine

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
#include "platform/render/RenderList.h"

#include <SDL.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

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

    // What the last Render sent to SDL.
    struct FrameCounts {
        std::size_t submissions = 0;      // SDL_RenderGeometry calls
        std::size_t textureSwitches = 0;  // submissions drawing from another texture than the one before
        // Leading quads of the list shown by copying the kept ground picture (0: all drawn one by one).
        std::size_t groundQuads = 0;
        bool groundRedrawn = false;  // the kept picture was drawn again this frame
    };
    const FrameCounts& LastFrame() const { return counts_; }

    // The renderer lost what its render targets held (a device reset, a phone's browser giving the GPU
    // back): the kept ground is made and drawn again on the next frame instead of copied stale.
    void ForgetGround();
    // The renderer's device was reset (a graphics driver restarted, a browser lost its drawing context):
    // every texture it held is gone. Pictures, the checker, the soft circle and labels are made again
    // from their sources as they are next drawn, and the ground is drawn again.
    void ForgetTextures();

    bool Ok() const { return libraries_.Ok(); }
    const std::string& Error() const { return libraries_.Error(); }
    std::size_t TextCacheSize() const { return texts_.Size(); }

private:
    using TexturePtr = std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)>;
    // A quad's four corners, and the picture coordinates that go with them.
    using Corners = std::array<Vec2, 4>;
    using CornerUvs = std::array<SDL_FPoint, 4>;
    // Output pixels, grown by a pixel each way for the soft edges.
    struct Box {
        float left;
        float top;
        float right;
        float bottom;
    };
    // One item's triangles, gathered before anything is sent so that items can be grouped by texture.
    struct Piece {
        SDL_Texture* texture;
        std::size_t firstVertex;
        std::size_t vertexCount;
        std::size_t firstIndex;
        std::size_t indexCount;
        Box box;
    };
    struct Batch {
        SDL_Texture* texture;
        Box bounds;
        std::vector<std::size_t> pieces;
    };

    // The list's first items that the kept ground picture shows, drawing it again when they moved.
    std::size_t Ground(const RenderList& list, const Letterbox& box, const SDL_Rect& content);
    bool DrawGround(const RenderList& list, std::size_t count, const Letterbox& box, const SDL_Rect& content);
    void DrawQuadItem(const DrawQuad& quad, const Letterbox& box);
    void DrawRoundedQuad(const Corners& corners, float radius, SDL_Color colour);
    void DrawLineItem(const DrawLine& line, const Letterbox& box);
    void DrawTextItem(const DrawText& text, const Letterbox& box);
    // Corners in output pixels, in the order bottom-left, bottom-right, top-right, top-left.
    void DrawGeometry(SDL_Texture* texture, const Corners& corners, const CornerUvs& uv, SDL_Color colour);
    void AddPiece(SDL_Texture* texture, const SDL_Vertex* vertices, std::size_t vertexCount,
                  const int* indices, std::size_t indexCount);
    bool Overlaps(const Batch& batch, const Box& box) const;
    // Sends the gathered pieces, as few submissions as the drawing order allows.
    void Submit();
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
    // Working lists kept from frame to frame so that drawing allocates nothing once warmed up.
    std::vector<SDL_Vertex> vertices_;  // scratch for rounded quads
    std::vector<int> indices_;
    std::vector<SDL_Vertex> pieceVertices_;
    std::vector<int> pieceIndices_;
    std::vector<Piece> pieces_;
    std::vector<Batch> batches_;
    std::size_t batchesUsed_ = 0;
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    // Labels' textures live in a cache that may let one go while later labels are made.
    std::vector<std::shared_ptr<SDL_Texture>> heldTexts_;
    FrameCounts counts_;
    // The ground: the list's leading quads that stay the same from frame to frame (grass, road, scenery
    // and anything else that has not moved), drawn once into a texture of the picture's size and copied.
    TexturePtr ground_{nullptr, SDL_DestroyTexture};
    SDL_Point groundSize_{0, 0};
    bool groundUnavailable_ = false;       // no render targets here: everything is drawn one by one
    std::vector<DrawQuad> groundQuads_;    // what the texture shows
    std::vector<DrawQuad> previousQuads_;  // the last frame's leading quads
    int longerStillFor_ = 0;               // frames in which more quads than the texture shows kept still
};

}  // namespace engine

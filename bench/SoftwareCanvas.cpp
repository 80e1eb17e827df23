/*
 * Sets up SDL's software drawing in stages, each needing the one before: libraries, surface,
 * renderer, canvas. The first stage to fail leaves its message in error_ and the later pointers
 * null, which Draw and the destructor allow for.
 */
#include "SoftwareCanvas.h"

#include "platform/backend/sdl/CanvasAssets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderListBuilder.h"

namespace bench {

SoftwareCanvas::SoftwareCanvas(engine::Engine& engine, int width, int height) : engine_(engine) {
    if (!libraries_.Ok()) {
        error_ = libraries_.Error();
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) {
        error_ = std::string("cannot make a surface: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
        return;
    }
    canvas_ = std::make_unique<engine::SdlCanvasRenderer>(
        renderer_, engine::CanvasAssets::FromContent(engine.Content(), engine.GetLog()));
    if (!canvas_->Ok()) {
        error_ = canvas_->Error();
    }
}

SoftwareCanvas::~SoftwareCanvas() {
    // The canvas's textures belong to the renderer.
    canvas_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    // Freed after the renderer, which draws into this surface.
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

std::size_t SoftwareCanvas::Draw() {
    if (!Ok()) {
        return 0;
    }
    list_.Clear();
    engine::RenderListBuilder::Build(engine_, list_);
    canvas_->Render(list_);
    // SDL may queue draw commands; flushing runs them now, so the rasterising falls inside the
    // caller's measured time instead of a later call.
    SDL_RenderFlush(renderer_);
    return list_.Items().size();
}

}  // namespace bench

/*
 * Turns a render list into a PNG on request and otherwise draws nothing. SaveScreenshot calls
 * Prepare, which starts the libraries and makes the surface, the software renderer and the canvas
 * in that order, then keeps them for later screenshots. The canvas is stored last, so its presence
 * means that everything is ready. Release undoes the steps in reverse, from the destructor and
 * after a failed step, so the next screenshot can try again from the start.
 */
#include "platform/backend/headless/HeadlessRenderer.h"

#include "platform/backend/sdl/PngFile.h"

namespace engine {

HeadlessRenderer::HeadlessRenderer(CanvasAssets assets, int width, int height)
    : assets_(std::move(assets)), width_(width), height_(height) {}

HeadlessRenderer::~HeadlessRenderer() {
    Release();
}

void HeadlessRenderer::Release() {
    // The canvas's textures belong to the renderer, and SDL itself must outlive both.
    canvas_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    libraries_.reset();
}

void HeadlessRenderer::Draw(const RenderList& /*list*/) {}

bool HeadlessRenderer::Prepare(std::string& error) {
    if (canvas_) {
        return true;
    }
    if (width_ <= 0 || height_ <= 0) {
        error = "screenshot size must be positive";
        return false;
    }
    libraries_ = std::make_unique<SdlLibraries>();
    if (!libraries_->Ok()) {
        error = libraries_->Error();
        Release();
        return false;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) {
        error = std::string("cannot make a screenshot surface: ") + SDL_GetError();
        Release();
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        Release();
        return false;
    }
    auto canvas = std::make_unique<SdlCanvasRenderer>(renderer_, assets_);
    if (!canvas->Ok()) {
        error = canvas->Error();
        // This canvas is not in canvas_ yet, so Release would not reach it; it has to go before
        // the renderer that owns its textures.
        canvas.reset();
        Release();
        return false;
    }
    canvas_ = std::move(canvas);
    return true;
}

bool HeadlessRenderer::SaveScreenshot(const RenderList& list, const std::filesystem::path& file,
                                      std::string& error) {
    if (!Prepare(error)) {
        return false;
    }
    canvas_->Render(list);
    // SDL may hold draw calls back in a batch; the flush gets them into the surface before its
    // pixels are encoded.
    SDL_RenderFlush(renderer_);
    return SavePngFile(surface_, file, error);
}

}  // namespace engine

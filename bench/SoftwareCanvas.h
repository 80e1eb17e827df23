// A frame drawn the way a headless screenshot draws it: the render list built from the scene and
// rasterised by SDL's software renderer into a surface of its own, only without writing a file.
#pragma once

#include "platform/backend/sdl/SdlCanvasRenderer.h"
#include "platform/backend/sdl/SdlLibraries.h"
#include "platform/render/RenderList.h"

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace bench {

class SoftwareCanvas {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    explicit SoftwareCanvas(engine::Engine& engine, int width = kWidth, int height = kHeight);
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;
    SoftwareCanvas(SoftwareCanvas&&) = delete;
    SoftwareCanvas& operator=(SoftwareCanvas&&) = delete;
    ~SoftwareCanvas();

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    // Builds the current frame's render list and rasterises it; the number of items drawn.
    std::size_t Draw();
    // The list the last Draw built.
    const engine::RenderList& List() const { return list_; }
    // What the last Draw sent to SDL.
    const engine::SdlCanvasRenderer::FrameCounts& Sent() const { return canvas_->LastFrame(); }

private:
    engine::Engine& engine_;
    engine::SdlLibraries libraries_;  // first: SDL outlives the surface, the renderer and the canvas
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::SdlCanvasRenderer> canvas_;
    engine::RenderList list_;
    std::string error_;
};

}  // namespace bench

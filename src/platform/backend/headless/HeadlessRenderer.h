// The renderer without a window: frames are not drawn (headless play runs as fast as it can), and a
// screenshot rasterises the given list with SDL's software renderer into a surface of its own, the same
// way the window draws, so it needs no display.
#pragma once

#include "platform/backend/sdl/CanvasAssets.h"
#include "platform/backend/sdl/SdlCanvasRenderer.h"
#include "platform/backend/sdl/SdlLibraries.h"
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace engine {

class HeadlessRenderer : public Renderer {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    explicit HeadlessRenderer(CanvasAssets assets, int width = kDefaultWidth, int height = kDefaultHeight);
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;
    HeadlessRenderer(HeadlessRenderer&&) = delete;
    HeadlessRenderer& operator=(HeadlessRenderer&&) = delete;
    ~HeadlessRenderer() override;

    void Draw(const RenderList& list) override;
    bool SaveScreenshot(const RenderList& list, const std::filesystem::path& file,
                        std::string& error) override;

    // The canvas once the first screenshot made it; nullptr before.
    const SdlCanvasRenderer* Canvas() const { return canvas_.get(); }

private:
    bool Prepare(std::string& error);
    void Release();

    CanvasAssets assets_;
    int width_;
    int height_;
    // Made with the first screenshot, so engines that never take one start no library at all.
    std::unique_ptr<SdlLibraries> libraries_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvasRenderer> canvas_;
};

}  // namespace engine

// The game's window: a resizable portrait window with a vsync'd renderer (software when no GPU renderer
// exists) that draws the frame letter-boxed, takes screenshots of it and feeds the first touch from the
// mouse and the touch screen.
#pragma once

#include "platform/backend/sdl/CanvasAssets.h"
#include "platform/backend/sdl/SdlCanvasRenderer.h"
#include "platform/backend/sdl/SdlLibraries.h"
#include "platform/backend/sdl/TouchTranslator.h"
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Input;

struct SdlWindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
};

class SdlWindow : public Renderer {
public:
    // nullptr with the reason when no window can be opened (no display).
    static std::unique_ptr<SdlWindow> Open(const SdlWindowOptions& options, CanvasAssets assets,
                                           std::string& error);

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    SdlWindow(SdlWindow&&) = delete;
    SdlWindow& operator=(SdlWindow&&) = delete;
    ~SdlWindow() override;

    void Draw(const RenderList& list) override;
    bool SaveScreenshot(const RenderList& list, const std::filesystem::path& file,
                        std::string& error) override;

    // Feeds this frame's pointer events to input; false once the window was closed.
    bool PumpEvents(Input& input);
    // The keys pressed since the previous call (a watched replay's pause and speed).
    std::vector<SDL_Keycode> TakeKeys() { return std::exchange(keys_, {}); }
    // Sleeps what is left of targetSeconds since the previous call. With vsync the present already
    // waits, so only half of it is kept: that never holds back a real 60 or 120 Hz display, and still
    // stops a driver that claims vsync without waiting (offscreen, a hidden window) from spinning.
    void PaceFrame(double targetSeconds);

    // Lets the display dim and lock (true) or keeps it awake during a level (false).
    static void SetScreenSaverEnabled(bool enabled);

    bool HasVsync() const { return vsync_; }
    bool IsSoftware() const { return software_; }
    SDL_Point DrawableSize() const { return Letterbox::DrawableSize(renderer_); }
    SdlCanvasRenderer& Canvas() { return *canvas_; }

private:
    SdlWindow() = default;

    SdlLibraries video_{SDL_INIT_VIDEO | SDL_INIT_EVENTS};
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvasRenderer> canvas_;  // its textures go before the renderer does
    TouchTranslator touches_;
    bool vsync_ = false;
    bool software_ = false;
    Uint64 lastFrame_ = 0;
    std::vector<SDL_Keycode> keys_;
};

}  // namespace engine

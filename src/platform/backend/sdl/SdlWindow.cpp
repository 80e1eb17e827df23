#include "platform/backend/sdl/SdlWindow.h"

#include "platform/backend/sdl/PngFile.h"
#include "platform/input/Input.h"

#include <array>

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlWindowOptions& options, CanvasAssets assets,
                                           std::string& error) {
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    if (!window->video_.Ok()) {
        error = "no display: " + window->video_.Error();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; a window nobody sees is only
    // wanted when asked for by name (SDL_VIDEODRIVER=offscreen).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr &&
        (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) &&
        SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        error = "no display (SDL found only its " + std::string(driver) + " video driver)";
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window->window_ = SDL_CreateWindow("Pathguard", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (window->window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->window_, 90, 160);
    // SDL keeps the display awake by default; the game asks for that only during levels.
    SDL_EnableScreenSaver();

    // SDL's software renderer draws into the window's surface, which SDL would otherwise show through an
    // OpenGL texture: without a GPU that rasterises the whole window a second time on the CPU and loads
    // the GL driver (about 100 MB at 1080x1920). X11 shows the surface directly from shared memory.
    // Wayland has no such path, and a hint from the environment wins.
    if (const char* video = SDL_GetCurrentVideoDriver();
        video != nullptr && SDL_strcasecmp(video, "x11") == 0) {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    constexpr std::array<Uint32, 3> kRenderers{SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                                               SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE};
    for (const Uint32 kind : kRenderers) {
        window->renderer_ = SDL_CreateRenderer(window->window_, -1, kind);
        if (window->renderer_ != nullptr) {
            break;
        }
    }
    if (window->renderer_ == nullptr) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(window->renderer_, &info) == 0) {
        window->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        window->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    window->canvas_ = std::make_unique<SdlCanvasRenderer>(window->renderer_, std::move(assets));
    if (!window->canvas_->Ok()) {
        error = window->canvas_->Error();
        return nullptr;
    }
    return window;
}

SdlWindow::~SdlWindow() {
    canvas_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

void SdlWindow::Draw(const RenderList& list) {
    canvas_->Render(list);
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::SaveScreenshot(const RenderList& list, const std::filesystem::path& file,
                               std::string& error) {
    canvas_->Render(list);
    const SDL_Point size = DrawableSize();
    // No alpha: a GPU back buffer's alpha channel says nothing about what the player sees.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) {
        error = std::string("cannot take a screenshot: ") + SDL_GetError();
        SDL_RenderPresent(renderer_);
        return false;
    }
    // Read before presenting: after a present the back buffer's contents are undefined.
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, surface->pixels,
                                           surface->pitch) == 0;
    if (!read) {
        error = std::string("cannot read the window's pixels: ") + SDL_GetError();
    }
    SDL_RenderPresent(renderer_);
    bool saved = false;
    if (read) {
        saved = SavePngFile(surface, file, error);
    }
    SDL_FreeSurface(surface);
    return saved;
}

bool SdlWindow::PumpEvents(Input& input) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            open = false;
            continue;
        }
        if (event.type == SDL_RENDER_TARGETS_RESET) {
            canvas_->ForgetGround();
            continue;
        }
        if (event.type == SDL_RENDER_DEVICE_RESET) {
            canvas_->ForgetTextures();
            continue;
        }
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            keys_.push_back(event.key.keysym.sym);
            continue;
        }
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        touches_.Handle(event, {static_cast<float>(width), static_cast<float>(height)}, input);
    }
    return open;
}

void SdlWindow::SetScreenSaverEnabled(bool enabled) {
    if (enabled) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

void SdlWindow::PaceFrame(double targetSeconds) {
    const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 now = SDL_GetPerformanceCounter();
    const double target = vsync_ ? targetSeconds / 2 : targetSeconds;
    if (lastFrame_ != 0) {
        const auto elapsed = [&]() {
            return static_cast<double>(SDL_GetPerformanceCounter() - lastFrame_) / frequency;
        };
        const double remaining = target - elapsed();
        if (remaining > 0) {
            // SDL_Delay sleeps whole milliseconds and may oversleep by one: sleep short, then spin.
            if (remaining > 0.002) {
                SDL_Delay(static_cast<Uint32>((remaining - 0.001) * 1000));
            }
            while (elapsed() < target) {
            }
            now = SDL_GetPerformanceCounter();
        }
    }
    lastFrame_ = now;
}

}  // namespace engine

// The window's answer to its renderer's resets, seen in its screenshots: after a reset of the render
// targets the pictures it holds are still good; after a reset of the device they are gone, and every
// picture is read again from its file.
#include "support/TestSupport.h"

#include "platform/backend/sdl/SdlWindow.h"
#include "platform/input/Input.h"
#include "platform/render/RenderList.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PATHGUARD_TRACKS_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PATHGUARD_TRACKS_LEAKS 1
#endif
#endif
#ifdef PATHGUARD_TRACKS_LEAKS
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using engine::Color;
using engine::RenderList;

class SdlWindowResetTest : public testing::Test {
protected:
    void SetUp() override {
#ifdef PATHGUARD_TRACKS_LEAKS
        // The display's GL driver keeps what it allocates for the process; only the window's own
        // tests open one in-process, so its allocations are left out of the leak check here.
        __lsan_disable();
#endif
        dir_ = testsupport::TempDir("sdl_window");
        WritePicture(0xFF20A020U);
        // A window nobody sees; SDL picks the renderer it would pick on a desktop.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        engine::CanvasAssets assets;
        assets.picturePath = [dir = dir_](const std::string& name) { return dir / name; };
        assets.log = [this](const std::string& line) { log_.push_back(line); };
        std::string error;
        window_ = engine::SdlWindow::Open({270, 480, false}, std::move(assets), error);
        if (!window_) {
            GTEST_SKIP() << "no offscreen window here: " << error;
        }
    }
    void TearDown() override {
        window_.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
#ifdef PATHGUARD_TRACKS_LEAKS
        __lsan_enable();
#endif
    }

    // The picture the list shows over the whole screen: 2x2 texels of one colour.
    void WritePicture(Uint32 argb) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, argb);
        ASSERT_EQ(IMG_SavePNG(surface, (dir_ / "ground.png").string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }

    static RenderList Frame() {
        RenderList list;
        list.AddRect({0, 0, 1080, 1920}, Color::White(), engine::Picture::Named("ground.png"));
        list.AddLabel("Wave 3", "", 80, Color::White(), {100, 1500, 880, 200});
        return list;
    }

    // The centre pixel of a screenshot of the frame, as 0xRRGGBB.
    Uint32 Shot() {
        const std::filesystem::path file = dir_ / "shot.png";
        std::string error;
        EXPECT_TRUE(window_->SaveScreenshot(Frame(), file, error)) << error;
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (loaded == nullptr) {
            ADD_FAILURE() << IMG_GetError();
            return 0;
        }
        SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        const auto* row = static_cast<const Uint8*>(pixels->pixels) +
                          static_cast<std::ptrdiff_t>(pixels->h / 2) * pixels->pitch;
        const Uint32 centre = reinterpret_cast<const Uint32*>(row)[pixels->w / 2] & 0xFFFFFFU;
        SDL_FreeSurface(pixels);
        return centre;
    }

    void Reset(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        engine::Input input;
        ASSERT_TRUE(window_->PumpEvents(input));
    }

    std::filesystem::path dir_;
    std::vector<std::string> log_;
    std::unique_ptr<engine::SdlWindow> window_;
};

TEST_F(SdlWindowResetTest, ADeviceResetReadsEveryPictureAgainATargetsResetKeepsThem) {
    EXPECT_EQ(Shot(), 0x20A020U);
    EXPECT_EQ(window_->Canvas().TextCacheSize(), 1U);

    // The file is painted anew, so the screenshots tell a picture read again from one kept.
    WritePicture(0xFFC03030U);
    Reset(SDL_RENDER_TARGETS_RESET);
    EXPECT_EQ(Shot(), 0x20A020U);
    EXPECT_EQ(window_->Canvas().TextCacheSize(), 1U);

    Reset(SDL_RENDER_DEVICE_RESET);
    EXPECT_EQ(window_->Canvas().TextCacheSize(), 0U);
    EXPECT_EQ(Shot(), 0xC03030U);
    EXPECT_EQ(window_->Canvas().TextCacheSize(), 1U);
    for (const std::string& line : log_) {
        EXPECT_EQ(line.find("picture"), std::string::npos) << line;
    }
}

}  // namespace

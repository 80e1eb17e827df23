// The local advertisements' texts measured with the real fonts: each one fits its box on the banner and
// on the full-screen advertisement, none wrapping past its box into the text below it.
#include "platform/backend/sdl/SdlLibraries.h"
#include "platform/backend/sdl/SdlTextCache.h"
#include "platform/render/RenderList.h"
#include "platform/services/LocalAdService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class LocalAdTexts : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(libraries_.Ok()) << libraries_.Error();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        engine::CanvasAssets assets;
        assets.fontPath = [](const std::string& name) {
            return std::filesystem::path("/usr/share/fonts/truetype/dejavu") / name;
        };
        cache_ = std::make_unique<engine::SdlTextCache>(renderer_, assets);
    }
    void TearDown() override {
        cache_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    engine::SdlLibraries libraries_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::SdlTextCache> cache_;
};

TEST_F(LocalAdTexts, EveryTextFitsItsBoxAtEveryScale) {
    engine::LocalAdService ads({}, 0);
    ads.SetReadiness(true, true);
    ads.ShowBanner();
    ads.ShowInterstitial();
    engine::RenderList list;
    ads.Draw(list);

    int texts = 0;
    // The output scale of a small phone, the reference screen and a large one.
    for (const float scale : {0.5F, 1.0F, 2.0F}) {
        for (const engine::DrawItem& item : list.Items()) {
            if (item.kind != engine::DrawItem::Kind::Text) {
                continue;
            }
            ++texts;
            const engine::DrawText& text = item.text;
            const engine::TextTexture* drawn = cache_->Get(text, scale);
            ASSERT_NE(drawn, nullptr) << text.text;
            EXPECT_LE(drawn->width, text.size.x * scale + 1) << text.text << " at " << scale;
            EXPECT_LE(drawn->height, text.size.y * scale + 1) << text.text << " at " << scale;
        }
    }
    EXPECT_GT(texts, 0);
}

}  // namespace

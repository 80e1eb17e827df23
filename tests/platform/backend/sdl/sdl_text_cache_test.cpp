// Text layout and the text cache on a software renderer: wrapping, line breaks, words wider than their
// box, empty labels, the cache's bounds, textures forgotten after a device reset, and the local
// advertisements' texts measured with the real fonts.
#include "platform/backend/sdl/SdlLibraries.h"
#include "platform/backend/sdl/SdlTextCache.h"
#include "platform/render/RenderList.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalAdView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using engine::DrawText;
using engine::SdlTextCache;

// Labels are laid out by an SdlTextCache on a software renderer, and the tests compare the sizes
// of the results rather than their pixels. The fixture holds one cache at a time: each call of
// Cache replaces the one before, so references and entries from an earlier cache must not be used
// afterwards. Get takes a label and an output scale; an entry without a texture means that there
// is nothing to show. Line heights are measured first and then used as the unit, because they
// depend on the font.
class SdlTextCacheTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(libraries_.Ok()) << libraries_.Error();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // SDL_DestroyRenderer also frees the renderer's textures, so the cache that holds them has
        // to go first.
        cache_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    SdlTextCache& Cache(std::size_t capacity = SdlTextCache::kDefaultCapacity,
                        std::size_t budget = SdlTextCache::kDefaultByteBudget,
                        const engine::CanvasAssets& assets = {}) {
        // The new cache is built before the assignment destroys the old one, so for a moment both
        // use the same renderer.
        cache_ = std::make_unique<SdlTextCache>(renderer_, assets, capacity, budget);
        return *cache_;
    }
    // A cache that finds the fonts the game ships with.
    SdlTextCache& CacheWithDejaVu() {
        engine::CanvasAssets assets;
        assets.fontPath = [](const std::string& name) {
            return std::filesystem::path("/usr/share/fonts/truetype/dejavu") / name;
        };
        return Cache(SdlTextCache::kDefaultCapacity, SdlTextCache::kDefaultByteBudget, assets);
    }

    // The default box is wide enough for the short test texts to stay on one line at pixel size
    // 40.
    static DrawText Label(const std::string& text, float boxWidth = 2000) {
        DrawText label;
        label.text = text;
        label.pixelSize = 40;
        label.size = {boxWidth, 400};
        return label;
    }

    engine::SdlLibraries libraries_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlTextCache> cache_;
};

TEST_F(SdlTextCacheTest, WrapsAtTheBoxWidthAndBreaksLines) {
    SdlTextCache& cache = Cache();
    const auto* oneLine = cache.Get(Label("bir iki üç dört beş"), 1);
    ASSERT_NE(oneLine, nullptr);
    ASSERT_TRUE(oneLine->texture);
    // Kept as a number, so the comparisons below do not depend on this entry staying in the cache.
    const int lineHeight = oneLine->height;

    const auto* wrapped = cache.Get(Label("bir iki üç dört beş", 200), 1);
    ASSERT_TRUE(wrapped->texture);
    EXPECT_LE(wrapped->width, 200);
    EXPECT_GE(wrapped->height, 2 * lineHeight);

    const auto* broken = cache.Get(Label("bir\niki"), 1);
    EXPECT_GT(broken->height, lineHeight);
    // Two lines need not be exactly twice the height of one, so the result only has to lie between
    // one line and three.
    EXPECT_LT(broken->height, 3 * lineHeight);

    // Wider than its box on its own: cut between letters rather than spilling out.
    const auto* longWord = cache.Get(Label("ÇOKUZUNBİRKELİMEBURADA", 150), 1);
    EXPECT_LE(longWord->width, 150);
    EXPECT_GE(longWord->height, 2 * lineHeight);
}

TEST_F(SdlTextCacheTest, RendersAtTheOutputScale) {
    SdlTextCache& cache = Cache();
    const int full = cache.Get(Label("ÖLÇEK"), 1)->height;
    const int half = cache.Get(Label("ÖLÇEK"), 0.5F)->height;
    // Sizes are rounded to whole pixels and doubling the half-size height doubles its rounding
    // error, hence the margin of 3.
    EXPECT_NEAR(half * 2, full, 3);
}

TEST_F(SdlTextCacheTest, LabelsWithNothingToShowHaveNoTexture) {
    SdlTextCache& cache = Cache();
    for (const char* text : {"", "   ", "\n\n", "<b></b>"}) {
        DrawText label = Label(text);
        // Rich text makes <b></b> markup around nothing; as a plain label the tags themselves
        // would be shown.
        label.rich = true;
        const auto* rendered = cache.Get(label, 1);
        ASSERT_NE(rendered, nullptr) << text;
        EXPECT_FALSE(rendered->texture) << text;
    }
}

TEST_F(SdlTextCacheTest, StaysWithinItsEntryAndByteBounds) {
    SdlTextCache& byCount = Cache(3);
    for (int i = 0; i < 10; ++i) {
        byCount.Get(Label("sayı " + std::to_string(i)), 1);
    }
    EXPECT_EQ(byCount.Size(), 3U);

    // Measures what one label costs instead of assuming a font's size. The probe replaces the
    // cache behind byCount, which is not used again.
    const std::size_t oneLabel = [&] {
        SdlTextCache& probe = Cache();
        probe.Get(Label("sayı 0"), 1);
        return probe.Bytes();
    }();
    // With room for 512 entries, the byte budget of two labels is what limits this cache. The
    // digits may differ in width, so the count is checked as one or two rather than an exact
    // number.
    SdlTextCache& byBytes = Cache(512, oneLabel * 2);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(byBytes.Get(Label("sayı " + std::to_string(i)), 1)->texture);
    }
    EXPECT_LE(byBytes.Bytes(), oneLabel * 2);
    EXPECT_LE(byBytes.Size(), 2U);
    EXPECT_GE(byBytes.Size(), 1U);
}

// After a device reset the renderer's textures are gone: every label is rendered again, and the bytes
// of the forgotten textures no longer count against the budget.
TEST_F(SdlTextCacheTest, ForgottenTexturesAreRenderedAgainAndNoLongerCounted) {
    SdlTextCache& cache = Cache();
    const engine::TextTexture before = *cache.Get(Label("dalga 3"), 1);
    ASSERT_TRUE(before.texture);
    cache.Get(Label("altın 420"), 1);
    ASSERT_GT(cache.Bytes(), 0U);

    cache.ForgetTextures();
    EXPECT_EQ(cache.Size(), 0U);
    EXPECT_EQ(cache.Bytes(), 0U);

    // The old texture is still held here, so a texture made again cannot share its address.
    const engine::TextTexture* again = cache.Get(Label("dalga 3"), 1);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->texture);
    EXPECT_NE(again->texture.get(), before.texture.get());
    EXPECT_EQ(again->width, before.width);
    EXPECT_EQ(again->height, before.height);
    EXPECT_EQ(cache.Size(), 1U);
}

// Each text of the banner and the full-screen advertisement fits its box, none wrapping past it into the
// text below.
TEST_F(SdlTextCacheTest, EveryLocalAdvertisementTextFitsItsBoxAtEveryScale) {
    SdlTextCache& cache = CacheWithDejaVu();
    engine::LocalAdService ads({}, 0);
    ads.SetReadiness(true, true);
    ads.ShowBanner();
    ads.ShowInterstitial();
    // Both advertisements are shown by now, so this one list holds the texts of both.
    engine::RenderList list;
    engine::LocalAdView(ads).Draw(list);

    int texts = 0;
    // The output scale of a small phone, the reference screen and a large one.
    for (const float scale : {0.5F, 1.0F, 2.0F}) {
        for (const engine::DrawItem& item : list.Items()) {
            if (item.kind != engine::DrawItem::Kind::Text) {
                continue;
            }
            ++texts;
            const DrawText& text = item.text;
            const engine::TextTexture* drawn = cache.Get(text, scale);
            ASSERT_NE(drawn, nullptr) << text.text;
            // The box is scaled like the text, with one pixel for rounding: a box 400 wide at
            // scale 0.5 allows 201.
            EXPECT_LE(drawn->width, text.size.x * scale + 1) << text.text << " at " << scale;
            EXPECT_LE(drawn->height, text.size.y * scale + 1) << text.text << " at " << scale;
        }
    }
    // Without any text in the list the loops would pass having checked nothing.
    EXPECT_GT(texts, 0);
}

}  // namespace

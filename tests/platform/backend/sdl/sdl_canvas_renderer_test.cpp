// What the canvas sends to SDL: items of one texture gathered into one submission wherever that leaves
// the picture as the list's order paints it, and the ground kept in a texture while it stands still.
#include "support/TestSupport.h"

#include "platform/backend/sdl/SdlCanvasRenderer.h"
#include "platform/backend/sdl/SdlLibraries.h"
#include "platform/render/RenderList.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

using engine::Color;
using engine::DrawQuad;
using engine::Picture;
using engine::Rect;
using engine::RenderList;
using engine::SdlCanvasRenderer;
using engine::Vec2;

// Lists are drawn through an SdlCanvasRenderer into surfaces in memory, and both the pixels and
// the renderer's own counts for the frame are checked. Canvas owns the surface, the SDL renderer
// and the canvas under test, while the fixture writes the two small pictures that the quads name.
// The expected picture mostly comes from a second Canvas that reaches the same list by another
// route, so no stored images are needed. A Canvas carries its ground from one Draw to the next, so
// the order of frames matters in the ground tests.
constexpr int kWidth = 270;  // a quarter of the reference screen each way
constexpr int kHeight = 480;

DrawQuad QuadAt(const Rect& rect, const std::string& picture, Color colour = Color::White()) {
    DrawQuad quad;
    // Corners go round the rectangle from XMin, YMax: {0, 0, 200, 200} gives (0, 200), (200, 200),
    // (200, 0), (0, 0).
    quad.corners = {Vec2(rect.XMin(), rect.YMax()), Vec2(rect.XMax(), rect.YMax()),
                    Vec2(rect.XMax(), rect.YMin()), Vec2(rect.XMin(), rect.YMin())};
    quad.picture = Picture::Named(picture);
    quad.colour = colour;
    return quad;
}

// A software canvas on a surface of its own, as screenshots are drawn.
class Canvas {
public:
    // A surface or renderer that could not be made leaves canvas_ null, which Ok reports; Draw and
    // Sent must not be called then.
    explicit Canvas(const std::filesystem::path& art) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_ != nullptr) {
            engine::CanvasAssets assets;
            // The folder is captured by value, because the function is kept after the
            // constructor's argument may be gone.
            assets.picturePath = [art](const std::string& name) { return art / name; };
            assets.log = [this](const std::string& line) { log_.push_back(line); };
            canvas_ = std::make_unique<SdlCanvasRenderer>(renderer_, std::move(assets));
        }
    }
    // No copies: the log function holds this, and two owners would destroy the same renderer and
    // surface twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() {
        // The canvas uses the renderer and the renderer draws on the surface, so they are taken
        // down in that order. Left to its member destructor, the canvas would outlive the
        // renderer.
        canvas_.reset();
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        SDL_FreeSurface(surface_);
    }

    bool Ok() const { return canvas_ != nullptr && canvas_->Ok(); }
    // Draws the list and returns the surface's pixels.
    std::vector<Uint32> Draw(const RenderList& list) {
        canvas_->Render(list);
        SDL_RenderFlush(renderer_);
        std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            std::memcpy(&pixels[static_cast<std::size_t>(y) * kWidth],
                        static_cast<const Uint8*>(surface_->pixels) +
                            static_cast<std::ptrdiff_t>(y) * surface_->pitch,
                        sizeof(Uint32) * kWidth);
        }
        return pixels;
    }
    const SdlCanvasRenderer::FrameCounts& Sent() const { return canvas_->LastFrame(); }
    void ForgetGround() { canvas_->ForgetGround(); }
    void ForgetTextures() { canvas_->ForgetTextures(); }
    std::size_t TextCacheSize() const { return canvas_->TextCacheSize(); }
    const std::vector<std::string>& Log() const { return log_; }

private:
    // Declared first, so it is constructed before the other members and destroyed after them.
    engine::SdlLibraries libraries_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvasRenderer> canvas_;
    std::vector<std::string> log_;
};

// Takes surface pixels, not reference pixels, and drops the alpha byte so that results compare
// with plain 0xRRGGBB values.
Uint32 At(const std::vector<Uint32>& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] & 0xFFFFFFU;
}

class SdlCanvasRendererTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::TempDir("sdl_canvas_renderer");
        WritePicture("tile.png", 0xFF208020U, 0xFF30A030U);
        WritePicture("stone.png", 0xFF808080U, 0xFFA0A0A0U);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // 2x2 texels in two colours, checkered.
    void WritePicture(const std::string& name, Uint32 one, Uint32 other) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        auto* pixels = static_cast<Uint32*>(surface->pixels);
        // pitch counts bytes; divided by the 4 bytes of a pixel it gives the step from one row to
        // the next.
        const int stride = surface->pitch / 4;
        pixels[0] = one;
        pixels[1] = other;
        pixels[stride] = other;
        pixels[stride + 1] = one;
        ASSERT_EQ(IMG_SavePNG(surface, (dir_ / name).string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }

    // A ground of 4x6 tiles over the whole reference screen, every other tile of stone.
    static RenderList Ground() {
        // 4 columns of 270 and 6 rows of 320 cover 1080 by 1920 with 24 quads, the number the
        // ground test expects in groundQuads.
        RenderList list;
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 4; ++column) {
                list.AddQuad(QuadAt({column * 270.0F, row * 320.0F, 270, 320},
                                    (row + column) % 2 == 0 ? "tile.png" : "stone.png"));
            }
        }
        return list;
    }

    std::filesystem::path dir_;
};

TEST_F(SdlCanvasRendererTest, ItemsOfOneTextureShareASubmissionUnlessThatWouldRepaintAnOverlap) {
    const Color red = Color::FromBytes(220, 20, 20);
    const Color blue = Color::FromBytes(20, 20, 220);
    struct Case {
        const char* name;
        std::vector<DrawQuad> quads;
        std::size_t submissions;
        Vec2 probe;  // reference pixels
        // Looked up only when expected is not 0.
        Uint32 expected;
    };
    // A quad may join an earlier submission only if nothing drawn in between overlaps it. In the
    // third case the blue quad overlaps the stone, which overlaps the red one, so blue has to stay
    // last: (350, 350) lies in all three and must be blue. In the fourth, blue lies far from the
    // stone and can go out together with red, which makes two submissions out of three quads.
    const Case cases[] = {
        {"pictures apart, interleaved",
         {QuadAt({0, 0, 200, 200}, "tile.png"), QuadAt({300, 0, 200, 200}, "stone.png"),
          QuadAt({600, 0, 200, 200}, "tile.png"), QuadAt({0, 400, 200, 200}, "stone.png")},
         2,
         {700, 100},
         0},
        {"a plain quad over a picture, then a picture over the plain quad",
         {QuadAt({0, 0, 400, 400}, "tile.png"), QuadAt({200, 200, 400, 400}, "", red),
          QuadAt({400, 400, 400, 400}, "tile.png")},
         3,
         {500, 500},
         0},
        {"two plain quads around a picture they both overlap keep their order",
         {QuadAt({0, 0, 400, 400}, "", red), QuadAt({200, 200, 400, 400}, "stone.png"),
          QuadAt({300, 300, 400, 400}, "", blue)},
         3,
         {350, 350},
         0x1414DCU},
        {"two plain quads around a picture that only the first overlaps share one",
         {QuadAt({0, 0, 400, 400}, "", red), QuadAt({200, 200, 400, 400}, "stone.png"),
          QuadAt({700, 1200, 200, 200}, "", blue)},
         2,
         {100, 100},
         0xDC1414U},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderList list;
        for (const DrawQuad& quad : c.quads) {
            list.AddQuad(quad);
        }
        Canvas batched(dir_);
        ASSERT_TRUE(batched.Ok());
        const std::vector<Uint32> pixels = batched.Draw(list);
        EXPECT_EQ(batched.Sent().submissions, c.submissions);
        EXPECT_EQ(batched.Sent().textureSwitches, c.submissions);
        if (c.expected != 0) {
            // The surface is a quarter of the reference size: reference (350, 350) is read at
            // pixel (87, 87).
            EXPECT_EQ(At(pixels, static_cast<int>(c.probe.x / 4), static_cast<int>(c.probe.y / 4)),
                      c.expected);
        }
        // The same picture as the items drawn each in a list of its own, in the list's order.
        Canvas single(dir_);
        std::vector<Uint32> layered;
        RenderList growing;
        for (const DrawQuad& quad : c.quads) {
            growing.AddQuad(quad);
            // The list has one more quad at each draw, and layered ends up holding the picture of
            // the complete list.
            layered = single.Draw(growing);
        }
        EXPECT_TRUE(pixels == layered);
        EXPECT_TRUE(batched.Log().empty());
    }
}

TEST_F(SdlCanvasRendererTest, TheGroundIsKeptWhileItStandsStillAndDrawnAgainWhenItMoves) {
    Canvas canvas(dir_);
    ASSERT_TRUE(canvas.Ok());
    Canvas fresh(dir_);
    RenderList list = Ground();
    DrawQuad walker = QuadAt({100, 100, 100, 100}, "", Color::FromBytes(200, 40, 40));
    // list is captured by reference, so frames built after it is reassigned below have the changed
    // ground.
    const auto frame = [&](float walkerX) {
        RenderList withWalker = list;
        walker.corners = QuadAt({walkerX, 100, 100, 100}, "").corners;
        withWalker.AddQuad(walker);
        return withWalker;
    };

    const std::vector<Uint32> first = canvas.Draw(frame(100));
    EXPECT_EQ(canvas.Sent().groundQuads, 0U);  // nothing to compare with yet
    const std::vector<Uint32> second = canvas.Draw(frame(140));
    // The second frame repeats the 24 tiles while the walker has moved from 100 to 140, so just
    // the tiles count as ground. They are drawn into the kept texture here, and the third frame
    // can copy it.
    EXPECT_EQ(canvas.Sent().groundQuads, 24U);
    EXPECT_TRUE(canvas.Sent().groundRedrawn);
    EXPECT_TRUE(second == fresh.Draw(frame(140)));
    const std::vector<Uint32> third = canvas.Draw(frame(180));
    EXPECT_EQ(canvas.Sent().groundQuads, 24U);
    EXPECT_FALSE(canvas.Sent().groundRedrawn);
    EXPECT_EQ(canvas.Sent().submissions, 2U);  // the ground's copy and the walker
    EXPECT_TRUE(third == Canvas(dir_).Draw(frame(180)));

    // The renderer lost its targets' contents: the ground is drawn again, not copied from the lost texture.
    canvas.ForgetGround();
    const std::vector<Uint32> afterReset = canvas.Draw(frame(180));
    EXPECT_TRUE(canvas.Sent().groundRedrawn);
    EXPECT_TRUE(afterReset == third);

    // A tile of the ground changes: what the kept picture shows is no longer the list's.
    list = Ground();
    // The first tile was tile.png and becomes stone; the loop starts at 1 and copies the other 23
    // as they were.
    auto moved = QuadAt({0, 0, 270, 320}, "stone.png");
    RenderList changed;
    changed.AddQuad(moved);
    for (std::size_t i = 1; i < list.Items().size(); ++i) {
        changed.AddQuad(list.Items()[i].quad);
    }
    list = changed;
    const std::vector<Uint32> afterChange = canvas.Draw(frame(180));
    EXPECT_TRUE(afterChange == Canvas(dir_).Draw(frame(180)));
    // Pixel (10, 10) lies in the changed tile and clear of the walker, so an old ground copied by
    // mistake would show here.
    EXPECT_NE(At(afterChange, 10, 10), At(third, 10, 10));
    EXPECT_TRUE(canvas.Log().empty());
}

TEST_F(SdlCanvasRendererTest, AfterADeviceResetEveryTextureIsMadeAgainFromItsSource) {
    Canvas canvas(dir_);
    ASSERT_TRUE(canvas.Ok());
    RenderList list = Ground();
    DrawQuad dot = QuadAt({400, 400, 200, 200}, "", Color::FromBytes(200, 40, 40));
    dot.ellipse = true;
    list.AddQuad(dot);
    list.AddLabel("Wave 3", "", 80, Color::White(), {100, 1400, 800, 200});
    const std::vector<Uint32> before = canvas.Draw(list);
    canvas.Draw(list);  // from here on the ground is kept
    ASSERT_EQ(canvas.TextCacheSize(), 1U);

    // The tile is painted anew on disk, so the pixels tell a texture made again from the file from
    // one kept from before: without a reset the canvas goes on drawing what it has.
    WritePicture("tile.png", 0xFFC03030U, 0xFFE04040U);
    EXPECT_TRUE(canvas.Draw(list) == before);

    canvas.ForgetTextures();
    EXPECT_EQ(canvas.TextCacheSize(), 0U);
    const std::vector<Uint32> after = canvas.Draw(list);
    EXPECT_TRUE(canvas.Sent().groundRedrawn);
    EXPECT_EQ(canvas.TextCacheSize(), 1U);
    EXPECT_NE(At(after, 10, 10), At(before, 10, 10));  // the top left tile is of tile.png
    EXPECT_TRUE(after == Canvas(dir_).Draw(list));
    // And on: the ground kept again, from the new textures.
    EXPECT_TRUE(canvas.Draw(list) == after);
    EXPECT_TRUE(canvas.Log().empty());
}

TEST_F(SdlCanvasRendererTest, AGroundThatMovesEveryFrameIsDrawnDirectly) {
    Canvas canvas(dir_);
    ASSERT_TRUE(canvas.Ok());
    for (int frame = 0; frame < 4; ++frame) {
        RenderList list;
        // Steps of 8 reference pixels are 2 surface pixels. All twelve quads shift by them, so
        // none stays where the previous frame had it.
        const float scroll = static_cast<float>(frame) * 8;
        for (int row = 0; row < 6; ++row) {
            list.AddQuad(
                QuadAt({0, row * 320.0F + scroll, 1080, 320}, row % 2 == 0 ? "tile.png" : "stone.png"));
        }
        for (int i = 0; i < 6; ++i) {
            list.AddQuad(QuadAt({i * 100.0F, 1000 + scroll, 50, 50}, "", Color::FromBytes(200, 200, 0)));
        }
        const std::vector<Uint32> pixels = canvas.Draw(list);
        EXPECT_EQ(canvas.Sent().groundQuads, 0U);
        // The canvas made for this comparison has no earlier frame and therefore nothing it could
        // reuse.
        EXPECT_TRUE(pixels == Canvas(dir_).Draw(list));
    }
}

}  // namespace

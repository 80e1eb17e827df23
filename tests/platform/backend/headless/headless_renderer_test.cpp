// Screenshots drawn without a display: what the pixels of a small render list look like, letter-boxing,
// missing pictures and the text cache.
#include "support/TestSupport.h"

#include "platform/backend/headless/HeadlessRenderer.h"
#include "platform/render/RenderList.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

using engine::Color;
using engine::DrawQuad;
using engine::DrawText;
using engine::HeadlessRenderer;
using engine::Rect;
using engine::RenderList;
using engine::Vec2;

// Holds a pixel without its alpha. The defaulted comparison lets tests compare colours directly
// and search for them in vectors.
struct Rgb {
    int r;
    int g;
    int b;
    bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this operator when it prints a failed comparison, so the message shows the
// colour's numbers.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

Rgb Bytes(Color c) {
    return {c.RedByte(), c.GreenByte(), c.BlueByte()};
}

// The clear colour differs from black, so a test can tell the empty picture from the bars of the
// letter-box.
const Color kClear = Color::FromBytes(24, 32, 40);
const Rgb kBlack{0, 0, 0};
const Rgb kMagenta{255, 0, 255};

// A screenshot read back from its PNG.
class Picture {
public:
    // A file that can't be read leaves the surface null, so callers check Loaded() before asking
    // for sizes or pixels. The conversion fixes the pixel layout that At depends on, whatever
    // format the PNG loads as.
    explicit Picture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (loaded != nullptr) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    // The destructor frees the surface, so a copy would free it a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture() { SDL_FreeSurface(surface_); }

    bool Loaded() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    // The pitch counts bytes and may include padding after a row, so the row is found in bytes
    // before the cast to 32-bit pixels. 0xFF00FF00 gives (0,255,0). There is no bounds check: x
    // and y must lie inside the picture.
    Rgb At(int x, int y) const {
        const auto* row =
            static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
        const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
        return {static_cast<int>((pixel >> 16U) & 0xFFU), static_cast<int>((pixel >> 8U) & 0xFFU),
                static_cast<int>(pixel & 0xFFU)};
    }
    // Every distinct colour inside a rectangle of output pixels.
    std::vector<Rgb> Colours(int x, int y, int width, int height) const {
        // Colours are kept in the order they are first met, row by row. A result with a single
        // entry means the area is flat, which the wrapping test uses to show that no ink fell
        // there.
        std::vector<Rgb> colours;
        for (int py = y; py < y + height; ++py) {
            for (int px = x; px < x + width; ++px) {
                const Rgb c = At(px, py);
                if (std::find(colours.begin(), colours.end(), c) == colours.end()) {
                    colours.push_back(c);
                }
            }
        }
        return colours;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// Compares each channel separately, leaving room for the rounding of blending. Opaque fills are
// compared exactly instead.
bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The texture coordinates keep their defaults; a test that wants another part of the picture sets
// them afterwards.
DrawQuad QuadAt(const Rect& rect, std::string picture, Color colour = Color::White()) {
    DrawQuad quad;
    // Bottom-left, bottom-right, top-right, top-left; screen y grows downwards.
    quad.corners = {Vec2(rect.XMin(), rect.YMax()), Vec2(rect.XMax(), rect.YMax()),
                    Vec2(rect.XMax(), rect.YMin()), Vec2(rect.XMin(), rect.YMin())};
    quad.picture = engine::Picture::Named(picture);
    quad.colour = colour;
    return quad;
}

class HeadlessRendererTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::TempDir("headless_renderer");
        std::filesystem::create_directories(dir_ / "art");
        WriteQuadrants(dir_ / "art" / "quadrants.png");
    }
    void TearDown() override {
        // The overload with an error code doesn't throw, so a failed clean-up can't fail a test.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // 2x2 texels: red and green on top, blue and white below.
    static void WriteQuadrants(const std::filesystem::path& file) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        auto* pixels = static_cast<Uint32*>(surface->pixels);
        // The pitch is in bytes and a pixel has four, so this is the distance between rows in
        // pixels. The second row starts at pixels[stride], not at pixels[2], because rows may be
        // padded.
        const int stride = surface->pitch / 4;
        pixels[0] = 0xFFFF0000U;
        pixels[1] = 0xFF00FF00U;
        pixels[stride] = 0xFF0000FFU;
        pixels[stride + 1] = 0xFFFFFFFFU;
        ASSERT_EQ(IMG_SavePNG(surface, file.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }

    // Nothing is drawn yet. The path and log callbacks capture the fixture, so the renderer must
    // not outlive it; the tests keep it in a local variable. The default size is half the
    // 1080x1920 reference screen, which makes every reference coordinate halve in the output.
    std::unique_ptr<HeadlessRenderer> MakeRenderer(int width = 540, int height = 960) {
        engine::CanvasAssets assets;
        assets.picturePath = [this](const std::string& name) { return dir_ / "art" / name; };
        assets.fontPath = [](const std::string& name) {
            return std::filesystem::path("/usr/share/fonts/truetype/dejavu") / name;
        };
        assets.log = [this](const std::string& line) { logLines_.push_back(line); };
        return std::make_unique<HeadlessRenderer>(std::move(assets), width, height);
    }

    std::filesystem::path Shoot(HeadlessRenderer& renderer, const RenderList& list,
                                const std::string& name = "shot.png") {
        const std::filesystem::path file = dir_ / name;
        std::string error;
        // A fatal assertion can't be used in a function that returns a value, so a failed save is
        // recorded here and the caller's Loaded() check ends the test. Shots with the same name
        // overwrite each other, so each is read back before the next is taken.
        EXPECT_TRUE(renderer.SaveScreenshot(list, file, error)) << error;
        return file;
    }

    static RenderList ListWithText(const std::string& text, Color colour, bool rich = false) {
        RenderList list;
        list.clearColour = kClear;
        DrawText label;
        label.text = text;
        label.font = "DejaVuSans.ttf";
        label.pixelSize = 80;
        label.colour = colour;
        // With the size below, the box spans x 40..1040 and y 1400..1600 on the reference screen,
        // which is 20..520 by 700..800 in the default output.
        label.centre = {540, 1500};
        label.size = {1000, 200};
        label.rich = rich;
        list.AddText(label);
        return list;
    }

    std::filesystem::path dir_;
    std::vector<std::string> logLines_;
};

TEST_F(HeadlessRendererTest, RectsAndLinesCoverTheirPixelsInTheirColours) {
    RenderList list;
    list.clearColour = kClear;
    list.AddRect({100, 100, 200, 200}, Color::FromBytes(200, 30, 30));
    list.AddRect({500, 100, 200, 200}, Color::FromBytes(255, 255, 255, 128));
    // The line is 20 thick around y 1000, so it covers 990..1010, or output rows 495..505.
    list.AddLine({{100, 1000}, {900, 1000}, 20, Color::FromBytes(250, 220, 0)});

    auto renderer = MakeRenderer();
    const Picture shot(Shoot(*renderer, list));
    ASSERT_TRUE(shot.Loaded());
    ASSERT_EQ(shot.Width(), 540);
    ASSERT_EQ(shot.Height(), 960);
    // Output pixels are half the reference ones at 540x960.
    EXPECT_EQ(shot.At(100, 100), (Rgb{200, 30, 30}));
    // The rectangle starts at output pixel 50, so this sample lies just inside its corner and
    // would catch a shifted or shrunken fill.
    EXPECT_EQ(shot.At(52, 52), (Rgb{200, 30, 30}));
    // An alpha of 128 is about 0.502, so red becomes 24 + 231 * 0.502 = 140, green 144 and blue
    // 148.
    EXPECT_TRUE(Near(shot.At(300, 100), Rgb{140, 144, 148}))
        << shot.At(300, 100);  // half white over the clear colour
    EXPECT_EQ(shot.At(250, 500), (Rgb{250, 220, 0}));
    EXPECT_EQ(shot.At(250, 510), Bytes(kClear));  // ten reference pixels past the line's edge
    EXPECT_EQ(shot.At(270, 700), Bytes(kClear));
}

TEST_F(HeadlessRendererTest, TexturedQuadsShowTheirPictureUpright) {
    struct Case {
        // v runs upwards: 0 is the picture's bottom edge. The range 0..0.5 therefore stretches the
        // blue and white row over the whole quad, and swapping u0 and u1 mirrors the picture.
        const char* name;
        float u0, v0, u1, v1;
        Rgb topLeft, topRight, bottomLeft, bottomRight;
    };
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    const Case cases[] = {
        {"whole picture", 0, 0, 1, 1, red, green, blue, white},
        {"flipped sideways", 1, 0, 0, 1, green, red, white, blue},
        {"bottom half", 0, 0, 1, 0.5F, blue, white, blue, white},
    };
    // One renderer serves all the cases, so the same picture is drawn repeatedly with different
    // coordinates.
    auto renderer = MakeRenderer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderList list;
        DrawQuad quad = QuadAt({200, 200, 400, 400}, "quadrants.png");
        quad.u0 = c.u0;
        quad.v0 = c.v0;
        quad.u1 = c.u1;
        quad.v1 = c.v1;
        list.AddQuad(quad);
        const Picture shot(Shoot(*renderer, list));
        ASSERT_TRUE(shot.Loaded());
        // The quad covers output pixels 100..300; sample well inside each quarter.
        EXPECT_EQ(shot.At(125, 125), c.topLeft);
        // The samples are 25 output pixels from the quad's edges and 75 from its middle, away from
        // the seams where neighbouring texels could mix.
        EXPECT_EQ(shot.At(275, 125), c.topRight);
        EXPECT_EQ(shot.At(125, 275), c.bottomLeft);
        EXPECT_EQ(shot.At(275, 275), c.bottomRight);
    }
    // An empty log shows that the picture was found; an unknown one would have been reported.
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(HeadlessRendererTest, TintAndAlphaModulateAPicture) {
    RenderList list;
    list.clearColour = Color::FromBytes(0, 0, 0);
    list.AddQuad(QuadAt({200, 200, 400, 400}, "quadrants.png", Color::FromBytes(255, 255, 255, 128)));
    auto renderer = MakeRenderer();
    const Picture shot(Shoot(*renderer, list));
    // This quarter shows the white texel. Over black, 255 * 128 / 255 leaves 128 in each channel.
    EXPECT_TRUE(Near(shot.At(275, 275), Rgb{128, 128, 128})) << shot.At(275, 275);
}

TEST_F(HeadlessRendererTest, EllipsesFillTheirMiddleAndLeaveTheQuadsCorners) {
    RenderList list;
    list.clearColour = kClear;
    DrawQuad quad = QuadAt({200, 200, 400, 400}, "", Color::FromBytes(0, 200, 100));
    quad.ellipse = true;
    list.AddQuad(quad);
    auto renderer = MakeRenderer();
    const Picture shot(Shoot(*renderer, list));
    EXPECT_TRUE(Near(shot.At(200, 200), Rgb{0, 200, 100})) << shot.At(200, 200);
    // The ellipse has a radius of 100 around (200,200). This point is 95 away on both axes, about
    // 134 in all, so it is inside the quad but outside the ellipse.
    EXPECT_EQ(shot.At(105, 105), Bytes(kClear));
    EXPECT_EQ(shot.At(295, 295), Bytes(kClear));
}

TEST_F(HeadlessRendererTest, RoundedQuadsCutOnlyTheirCorners) {
    RenderList list;
    list.clearColour = kClear;
    DrawQuad quad = QuadAt({200, 200, 400, 400}, "", Color::FromBytes(220, 80, 60));
    quad.cornerRadius = 100;
    list.AddQuad(quad);
    auto renderer = MakeRenderer();
    const Picture shot(Shoot(*renderer, list));
    // Output pixels 100..300 with a 50-pixel radius.
    for (const auto& [x, y] :
         {std::pair{102, 102}, std::pair{297, 102}, std::pair{102, 297}, std::pair{297, 297}}) {
        // The top-left arc is centred on (150,150). From there (102,102) is about 68 pixels away,
        // beyond the radius of 50, so the clear colour must show.
        EXPECT_EQ(shot.At(x, y), Bytes(kClear)) << x << "," << y;
    }
    // These points are the middle, one near each straight edge, and (120,120), which is about 42
    // pixels from the arc's centre and so still inside the rounding. They catch a cut that takes
    // too much.
    for (const auto& [x, y] : {std::pair{200, 200}, std::pair{200, 101}, std::pair{101, 200},
                               std::pair{298, 200}, std::pair{200, 298}, std::pair{120, 120}}) {
        EXPECT_EQ(shot.At(x, y), (Rgb{220, 80, 60})) << x << "," << y;
    }
}

TEST_F(HeadlessRendererTest, TurkishTextDrawsGlyphsInItsBox) {
    auto renderer = MakeRenderer();
    const Picture shot(Shoot(*renderer, ListWithText("DİL: TÜRKÇE", Color::White())));
    // The box spans output pixels 20..520 by 700..800.
    const std::vector<Rgb> colours = shot.Colours(20, 700, 500, 100);
    // A plain block of text colour would give two colours with the background. More than two means
    // that smoothed glyph edges were drawn.
    EXPECT_GT(colours.size(), 2U);
    EXPECT_NE(std::find(colours.begin(), colours.end(), Rgb{255, 255, 255}), colours.end());
    // This point is 100 output pixels above the box, so text placed too high would show here.
    EXPECT_EQ(shot.At(270, 600), Bytes(kClear));
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(HeadlessRendererTest, RichTextColoursItsTaggedWords) {
    auto renderer = MakeRenderer();
    const Picture shot(
        Shoot(*renderer, ListWithText("<b>ALTIN</b> <color=#ff0000>KIRMIZI</color>", Color::White(), true)));
    const std::vector<Rgb> colours = shot.Colours(20, 700, 500, 100);
    // Pure red can only come from the color tag, since the label itself is white. Finding white as
    // well shows that the tag's colour ends with its closing tag or never reached the word before
    // it.
    EXPECT_NE(std::find(colours.begin(), colours.end(), Rgb{255, 0, 0}), colours.end());
    EXPECT_NE(std::find(colours.begin(), colours.end(), Rgb{255, 255, 255}), colours.end());
}

TEST_F(HeadlessRendererTest, WrappedTextGrowsDownwardsInsteadOfPastItsBox) {
    RenderList list;
    list.clearColour = kClear;
    DrawText label;
    label.text = "bir iki üç dört beş altı yedi";
    label.pixelSize = 60;
    label.colour = Color::White();
    // With the size below, the box spans output rows 330..630, the rows examined in the checks.
    label.centre = {540, 960};
    label.size = {300, 600};
    list.AddText(label);
    auto renderer = MakeRenderer();
    const Picture shot(Shoot(*renderer, list));
    // Nothing left or right of the 300-pixel box (output 195..345), several lines inside it.
    EXPECT_EQ(shot.Colours(0, 330, 190, 300), std::vector<Rgb>{Bytes(kClear)});
    // The checked areas stop five pixels short of the box on both sides, so a glyph's soft edge at
    // the border doesn't count as overflow.
    EXPECT_EQ(shot.Colours(350, 330, 190, 300), std::vector<Rgb>{Bytes(kClear)});
    int inkRows = 0;
    for (int y = 330; y < 630; ++y) {
        // A row with more than one colour has ink in it; an empty row holds just the clear colour.
        inkRows += shot.Colours(195, y, 150, 1).size() > 1 ? 1 : 0;
    }
    // Text of size 60 is about 30 output pixels high, so more than 60 inked rows need several
    // lines.
    EXPECT_GT(inkRows, 60);
}

TEST_F(HeadlessRendererTest, LetterBoxingKeepsNineBySixteenWithBlackBars) {
    RenderList list;
    list.clearColour = kClear;
    // Reaches far past the reference screen: it must still stop at the picture's edge.
    list.AddRect({-500, 900, 2080, 120}, Color::FromBytes(0, 180, 0));
    auto renderer = MakeRenderer(800, 800);
    const Picture shot(Shoot(*renderer, list));
    ASSERT_EQ(shot.Width(), 800);
    // 800 / 1920 scale: the picture is 450 wide, from x 175 to 625.
    EXPECT_EQ(shot.At(10, 100), kBlack);
    // Five pixels outside the picture, at the height of the green band. The band covers output
    // rows 375..425 and, unclipped, would run from about x -33 to 833, right across both bars.
    EXPECT_EQ(shot.At(170, 400), kBlack);
    EXPECT_EQ(shot.At(630, 400), kBlack);
    EXPECT_EQ(shot.At(790, 700), kBlack);
    EXPECT_EQ(shot.At(180, 100), Bytes(kClear));
    EXPECT_EQ(shot.At(620, 700), Bytes(kClear));
    EXPECT_EQ(shot.At(400, 400), (Rgb{0, 180, 0}));
    // The band must still reach the picture's edge: clipping may remove what lies in the bars and
    // nothing more.
    EXPECT_EQ(shot.At(180, 400), (Rgb{0, 180, 0}));
}

TEST_F(HeadlessRendererTest, AnUnknownPictureDrawsTheCheckerAndIsReportedOnce) {
    RenderList list;
    list.clearColour = kClear;
    list.AddRect({200, 200, 400, 400}, Color::White(), engine::Picture::Named("nowhere.png"));
    auto renderer = MakeRenderer();
    const Picture first(Shoot(*renderer, list, "first.png"));
    const Picture second(Shoot(*renderer, list, "second.png"));
    for (const Picture* shot : {&first, &second}) {
        // The area is inset by five pixels from the quad's edges, so the colours found belong to
        // the checker and not to its border with the background.
        const std::vector<Rgb> colours = shot->Colours(105, 105, 190, 190);
        EXPECT_NE(std::find(colours.begin(), colours.end(), kMagenta), colours.end());
        EXPECT_NE(std::find(colours.begin(), colours.end(), kBlack), colours.end());
    }
    // Two screenshots but one line: the renderer remembers which picture it has already reported.
    ASSERT_EQ(logLines_.size(), 1U);
    EXPECT_NE(logLines_[0].find("nowhere.png"), std::string::npos);
}

TEST_F(HeadlessRendererTest, AMissingFontFallsBackToDejaVu) {
    RenderList list = ListWithText("YEDEK", Color::White());
    // Takes a copy, because clearing the list below removes the item it came from.
    DrawText label = list.Items()[0].text;
    label.font = "NoSuchFont.ttf";
    list.Clear();
    list.AddText(label);
    auto renderer = MakeRenderer();
    const Picture shot(Shoot(*renderer, list));
    // The text must still be drawn with glyph edges, not just skipped, when its font is missing.
    EXPECT_GT(shot.Colours(20, 700, 500, 100).size(), 2U);
    ASSERT_EQ(logLines_.size(), 1U);
    EXPECT_NE(logLines_[0].find("NoSuchFont.ttf"), std::string::npos);
}

TEST_F(HeadlessRendererTest, DrawingTheSameListAgainRendersNoNewText) {
    RenderList list = ListWithText("DİL: TÜRKÇE", Color::White());
    // Copies the first label and changes its text, markup and place, so the list holds one plain
    // and one rich text that can't share a cache entry.
    DrawText second = list.Items()[0].text;
    second.text = "<b>İKİ</b>";
    second.rich = true;
    second.centre = {540, 300};
    list.AddText(second);
    auto renderer = MakeRenderer();
    // The canvas is created by the first screenshot, so the cache can be looked at only after one.
    EXPECT_EQ(renderer->Canvas(), nullptr);
    Shoot(*renderer, list);
    ASSERT_NE(renderer->Canvas(), nullptr);
    const std::size_t cached = renderer->Canvas()->TextCacheSize();
    EXPECT_EQ(cached, 2U);
    Shoot(*renderer, list);
    // An unchanged size means the second shot added no entries and found both texts in the cache.
    EXPECT_EQ(renderer->Canvas()->TextCacheSize(), cached);
}

TEST_F(HeadlessRendererTest, FramesAreNotDrawnAndAnUnwritableFileIsAnError) {
    RenderList list;
    auto renderer = MakeRenderer();
    // Drawing a frame must not even create the canvas; only a screenshot does that.
    renderer->Draw(list);
    EXPECT_EQ(renderer->Canvas(), nullptr);
    std::string error;
    // The parent folders don't exist and aren't created for the caller. The failure has to come
    // back as false with a message in error.
    EXPECT_FALSE(renderer->SaveScreenshot(list, dir_ / "no" / "such" / "folder.png", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

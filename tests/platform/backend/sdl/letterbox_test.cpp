// The letter-box that drawing and input share: scale and bars for window shapes, and window points
// mapped back to the reference screen.
#include "platform/backend/sdl/Letterbox.h"

#include <gtest/gtest.h>

namespace {

using engine::Letterbox;
using engine::Vec2;

// The offset is the exact, fractional bar size, while the content rectangle is in whole pixels, so
// the two can differ slightly for the same window.
struct FitCase {
    float width;
    float height;
    float scale;
    Vec2 offset;
    SDL_Rect content;
};

TEST(Letterbox, FitsTheReferenceScreenUniformlyAndCentresIt) {
    // The scale is the smaller of width / 1080 and height / 1920. For 540x1200 that is 0.5 rather
    // than 0.625, leaving (1200 - 960) / 2 = 120 above and below. At 1000x1000 the picture runs
    // from 218.75 to 781.25; rounding both edges gives 219 and 781, hence a width of 562.
    const FitCase cases[] = {
        {540, 960, 0.5F, {0, 0}, {0, 0, 540, 960}},
        {1080, 1920, 1.0F, {0, 0}, {0, 0, 1080, 1920}},
        {540, 1200, 0.5F, {0, 120}, {0, 120, 540, 960}},                  // bars above and below
        {1000, 1000, 1000.0F / 1920, {218.75F, 0}, {219, 0, 562, 1000}},  // bars left and right
        {1920, 1080, 0.5625F, {656.25F, 0}, {656, 0, 608, 1080}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Letterbox box(c.width, c.height);
        EXPECT_FLOAT_EQ(box.Scale(), c.scale);
        EXPECT_NEAR(box.Offset().x, c.offset.x, 1e-3);
        EXPECT_NEAR(box.Offset().y, c.offset.y, 1e-3);
        const SDL_Rect content = box.ContentRect();
        EXPECT_EQ(content.x, c.content.x);
        EXPECT_EQ(content.y, c.content.y);
        EXPECT_EQ(content.w, c.content.w);
        EXPECT_EQ(content.h, c.content.h);
    }
}

TEST(Letterbox, MapsWindowPointsToReferencePixelsAndClampsTheBars) {
    struct PointCase {
        float width;
        float height;
        Vec2 window;
        Vec2 reference;
    };
    // A point has the offset taken off, is divided by the scale and is then clamped. In the
    // 540x1200 window, y 600 becomes (600 - 120) / 0.5 = 960, while y 10 becomes -220 and is held
    // at 0.
    const PointCase cases[] = {
        {540, 960, {270, 480}, {540, 960}},     {540, 960, {0, 0}, {0, 0}},
        {540, 1200, {270, 600}, {540, 960}},    {540, 1200, {100, 10}, {200, 0}},  // in the top bar
        {540, 1200, {600, 1300}, {1080, 1920}},                                    // past the window's corner
        {1920, 1080, {656.25F, 540}, {0, 960}}, {1920, 1080, {100, 540}, {0, 960}},  // in the left bar
        {1920, 1080, {1800, 540}, {1080, 960}},                                      // in the right bar
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " at " << c.window.x << "," << c.window.y);
        const Letterbox box(c.width, c.height);
        const Vec2 reference = box.ToReference(c.window);
        EXPECT_NEAR(reference.x, c.reference.x, 1e-2);
        EXPECT_NEAR(reference.y, c.reference.y, 1e-2);
    }
}

TEST(Letterbox, RoundTripsInsideThePicture) {
    const Letterbox box(1000, 1000);
    const Vec2 reference(333, 1234);
    // This window has both a bar and a fractional scale. Rounding to whole pixels on the way could
    // shift the result by almost one reference pixel, far beyond the tolerance.
    const Vec2 back = box.ToReference(box.ToOutput(reference));
    EXPECT_NEAR(back.x, reference.x, 1e-3);
    EXPECT_NEAR(back.y, reference.y, 1e-3);
}

TEST(Letterbox, AnEmptyOutputShowsNothingAndMapsToTheOrigin) {
    const Letterbox box(0, 0);
    EXPECT_FALSE(box.Visible());
    // The scale is zero here, so mapping back can't divide by it and must return the origin
    // instead.
    EXPECT_EQ(box.ToReference({10, 10}), Vec2(0, 0));
}

}  // namespace

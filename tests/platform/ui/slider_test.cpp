// A slider follows the x of a touch that began on it along its rectangle; whole-number sliders snap.
#include "platform/ui/Slider.h"

#include "support/TestSupport.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace {

using engine::TouchPhase;
using nlohmann::json;

// The track spans x from 40 to 1040 pixels at y = 960 (a 1:1 canvas).
constexpr float kLeft = 40;
// The rectangle is 1000 wide and centred on x 540, which gives the left edge 540 - 500 = 40.
constexpr float kWidth = 1000;
// The middle of the 1920 pixel high screen, where canvas y and touch y are the same number.
constexpr float kY = 960;

// Turns a share of the track into a screen x: 0.25 gives 40 + 250 = 290. Shares outside 0 to 1
// would lie beyond its ends.
float AtShare(float share) {
    return kLeft + share * kWidth;
}

class SliderDrag : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::LoadScene(*engine_, json::parse(R"({"objects": [{
            "name": "UI", "components": [{"type": "Canvas"}],
            "children": [{"name": "Volume", "position": [540, 960, 0], "components": [
                {"type": "RectTransform", "size": [1000, 50]},
                {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 0}]}]
        }]})"));
        testsupport::Step(*engine_);
    }

    // One phase and one frame per call. The y defaults to the track's centre line, so only a test
    // that wants to miss the track has to give it.
    void Touch(TouchPhase phase, float x, float y = kY) {
        engine_->GetInput().SetTouch(phase, {x, y});
        testsupport::Step(*engine_);
    }

    engine::Slider& Volume() { return testsupport::Get<engine::Slider>(*engine_, "UI/Volume"); }

    std::unique_ptr<engine::Engine> engine_ = testsupport::MakeEngine();
};

// With a range of 0 to 10 the share 0.32 means 3.2 and snaps to 3, and 0.47 means 4.7 and snaps to
// 5. Once the drag has begun, x 2000 and -100 lie off the track and give the two ends. The
// position of the release counts as well: 0.61 gives 6.
TEST_F(SliderDrag, FollowsTheTouchAndSnapsToWholeNumbers) {
    struct Step {
        TouchPhase phase;
        float x;
        float value;
    };
    const Step steps[] = {
        {TouchPhase::Began, AtShare(0.32F), 3},
        {TouchPhase::Moved, AtShare(0.47F), 5},
        {TouchPhase::Stationary, AtShare(0.47F), 5},
        {TouchPhase::Moved, 2000, 10},
        {TouchPhase::Moved, -100, 0},
        {TouchPhase::Ended, AtShare(0.61F), 6},
    };
    for (const Step& step : steps) {
        Touch(step.phase, step.x);
        EXPECT_EQ(Volume().Value(), step.value) << "at x " << step.x;
    }
    // The finger is up: nothing drags any more.
    Touch(TouchPhase::Moved, AtShare(0.9F));
    // Had the drag still been going, the share 0.9 would have made this 9.
    EXPECT_EQ(Volume().Value(), 6);
}

// The track is 50 high, from y 935 to 985, so a touch at y 200 begins outside it. Moving onto the
// track later does not start a drag.
TEST_F(SliderDrag, TouchThatBeganElsewhereDoesNotDrag) {
    Touch(TouchPhase::Began, AtShare(0.5F), 200);
    Touch(TouchPhase::Moved, AtShare(0.8F));
    Touch(TouchPhase::Ended, AtShare(0.8F));
    EXPECT_EQ(Volume().Value(), 0);
}

TEST_F(SliderDrag, NonInteractableSliderKeepsItsValue) {
    Volume().interactable = false;
    Touch(TouchPhase::Began, AtShare(0.7F));
    Touch(TouchPhase::Ended, AtShare(0.7F));
    EXPECT_EQ(Volume().Value(), 0);
}

// The range is cut to 0 to 1, where rounding to whole numbers would leave only the two ends; a
// share of 0.25 must come through as it is.
TEST_F(SliderDrag, FreeSliderTakesFractions) {
    Volume().wholeNumbers = false;
    Volume().maxValue = 1;
    Touch(TouchPhase::Began, AtShare(0.25F));
    EXPECT_NEAR(Volume().Value(), 0.25F, 1e-5);
}

// The normalised value is taken from the stored value, after clamping and rounding: 3.6 becomes 4,
// and (4 - 2) / 10 = 0.2, not the 0.16 that the raw input would give.
TEST(SliderValue, ClampsToTheRangeAndRoundsWholeNumbers) {
    engine::Slider slider;
    slider.minValue = 2;
    slider.maxValue = 12;
    slider.wholeNumbers = true;
    struct Case {
        float set;
        float value;
        float normalised;
    };
    const Case cases[] = {{3.6F, 4, 0.2F}, {-5, 2, 0}, {40, 12, 1}, {7.4F, 7, 0.5F}};
    for (const Case& c : cases) {
        slider.SetValue(c.set);
        EXPECT_EQ(slider.Value(), c.value) << c.set;
        EXPECT_NEAR(slider.NormalizedValue(), c.normalised, 1e-6) << c.set;
    }
    slider.SetNormalizedValue(0.26F);  // 4.6 snaps to 5
    EXPECT_EQ(slider.Value(), 5);
    // A share above 1 is held at the maximum, not carried on to 2 + 3 * 10 = 32.
    slider.SetNormalizedValue(3);
    EXPECT_EQ(slider.Value(), 12);
}

// With equal ends the share would be 0 divided by 0, so the expected result is a plain zero and
// not NaN.
TEST(SliderValue, EmptyRangeHasNormalisedValueZero) {
    engine::Slider slider;
    slider.minValue = 4;
    slider.maxValue = 4;
    slider.SetValue(9);
    EXPECT_EQ(slider.Value(), 4);
    EXPECT_EQ(slider.NormalizedValue(), 0);
}

}  // namespace

// The seeded random source: the same seed replays the same run, and the values cover their ranges.
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Checks that the random source repeats itself for a given seed and keeps to the bounds of its
// draws. Draws collects 150 values, taking the three kinds of draw in turn, so a change in how
// much state one of them uses would shift the values after it. It advances the generator it is
// given, which must be seeded again before the sequence can be repeated.
std::vector<float> Draws(engine::Random& random) {
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) {
        values.push_back(random.Value());
        values.push_back(static_cast<float>(random.Range(-3, 40)));
        values.push_back(random.Range(-2.5F, 7.0F));
    }
    return values;
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    engine::Random first(77);
    engine::Random second(77);
    EXPECT_EQ(Draws(first), Draws(second));

    engine::Random other(78);
    // The generator has already moved on by 150 values; seeding it again takes it back to the
    // start, so the seed is the only difference from the other one.
    first.Seed(77);
    EXPECT_NE(Draws(first), Draws(other));
}

// Fixed numbers: a replay recorded on one machine must play the same on another, whatever its standard
// library.
TEST(RandomTest, ASeedGivesTheSameNumbersEverywhere) {
    engine::Random random(2024);
    std::vector<int> drawn;
    for (int i = 0; i < 6; ++i) {
        drawn.push_back(random.Range(0, 1000));
    }
    // These values pin down both the generator and the way its output is mapped to a range. The
    // fraction checked next also depends on exactly six draws having come before it.
    EXPECT_EQ(drawn, (std::vector<int>{974, 969, 181, 714, 12, 877}));
    EXPECT_FLOAT_EQ(random.Value(), 0.93645072F);
}

TEST(RandomTest, ValuesStayInTheUnitIntervalAndFillBothHalves) {
    engine::Random random(5);
    constexpr int kDraws = 100000;
    int lowerHalf = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0F);
        ASSERT_LE(value, 1.0F);
        lowerHalf += value < 0.5F ? 1 : 0;
    }
    // The tolerance is 100000 / 50 = 2000, so 48000 to 52000 low values pass.
    EXPECT_NEAR(lowerHalf, kDraws / 2, kDraws / 50);
}

TEST(RandomTest, WholeNumbersCoverTheRangeWithoutItsUpperEnd) {
    engine::Random random(9);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = random.Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // An empty or reversed range of whole numbers yields its first argument. Fractions differ:
    // reversed ends still span the interval between them.
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(4, 1), 4);
}

TEST(RandomTest, FractionsStayBetweenTheEndsInEitherOrder) {
    engine::Random random(3);
    for (int i = 0; i < 2000; ++i) {
        const float forward = random.Range(1.5F, 2.5F);
        ASSERT_GE(forward, 1.5F);
        ASSERT_LE(forward, 2.5F);
        const float backward = random.Range(2.5F, 1.5F);
        ASSERT_GE(backward, 1.5F);
        ASSERT_LE(backward, 2.5F);
    }
    EXPECT_EQ(random.Range(0.25F, 0.25F), 0.25F);
}

}  // namespace

// The state hasher streams a value as exactly the bytes nlohmann's dump() writes for it, so that a digest
// streamed from the game equals one taken over the values' texts (stored replays and traces stay valid).
#include "support/TestSupport.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/state/StateHasher.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

using engine::StateHasher;
using nlohmann::json;

namespace {

// The indent of -1 puts the whole text on one line, and passing false for ensure_ascii keeps
// letters such as "ü" as their UTF-8 bytes. The replace handler matters for the cases with broken
// UTF-8: the default handler would throw, while this one writes the replacement character.
std::string Dumped(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The name becomes the suffix of the generated test's name, so it has to be unique in the list and
// made of letters and digits.
struct ValueCase {
    const char* name;
    json value;
};

class StateHasherValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(StateHasherValueTest, StreamsTheBytesDumpWrites) {
    const json& value = GetParam().value;
    // Digest() has to carry on from this start, while ValueHash() is expected to begin at
    // kFnvOffset whatever start was given. The two checks at the end rely on that difference.
    constexpr std::uint64_t kBefore = 0x0123456789abcdefULL;
    StateHasher hasher;
    std::string text;
    hasher.Start(kBefore, &text);
    hasher.Json(value);
    hasher.Finish();
    const std::string expected = Dumped(value);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(hasher.Digest(), StateHasher::Mix(kBefore, expected));
    EXPECT_EQ(hasher.ValueHash(), StateHasher::Fold(StateHasher::Mix(StateHasher::kFnvOffset, expected)));
}

// The doubles include both sides of dump()'s switch to exponent form (999999999999999.0 and 1e15)
// and the values JSON cannot hold, which dump() writes as null. "Controls" passes its length of 14
// because the string would otherwise end at the embedded zero. "Members" is given out of order, as
// json keeps its keys sorted.
INSTANTIATE_TEST_SUITE_P(
    Values, StateHasherValueTest,
    ::testing::Values(
        ValueCase{"Zero", 0.0}, ValueCase{"NegativeZero", -0.0}, ValueCase{"Whole", 3.0},
        ValueCase{"NegativeWhole", -3.0}, ValueCase{"Hundreds", 300.0},
        ValueCase{"LargestPlainWhole", 999999999999999.0}, ValueCase{"TenToTheFifteen", 1e15},
        ValueCase{"TenToTheSixteen", 1e16}, ValueCase{"FloatTenth", static_cast<double>(0.1F)},
        ValueCase{"Small", 1e-5}, ValueCase{"NegativeTiny", -2.5e-7}, ValueCase{"Half", 0.5},
        ValueCase{"LargestFloat", static_cast<double>(std::numeric_limits<float>::max())},
        ValueCase{"NotANumber", std::numeric_limits<double>::quiet_NaN()},
        ValueCase{"Infinity", -std::numeric_limits<double>::infinity()}, ValueCase{"Integer", -42},
        ValueCase{"LargestUnsigned", std::numeric_limits<std::uint64_t>::max()},
        ValueCase{"SmallestInteger", std::numeric_limits<std::int64_t>::min()}, ValueCase{"True", true},
        ValueCase{"Null", nullptr}, ValueCase{"Plain", "Level5/EnemyHolder"},
        ValueCase{"Escapes", "tab\tquote\"back\\slash\nfeed\fret\rbell\b"},
        ValueCase{"Controls", std::string("nul\0unit\x1F del\x7F", 14)},
        ValueCase{"Turkish", "Türkçe ığüşöç İ"}, ValueCase{"FourBytes", "\xF0\x9F\x8E\xAF"},
        ValueCase{"BrokenSequence", "a\xC3(b"}, ValueCase{"Overlong", "\xE0\x80\x80"},
        ValueCase{"Surrogate", "\xED\xA0\x80"}, ValueCase{"BeyondUnicode", "\xF4\x90\x80\x80"},
        ValueCase{"CutShort", "end\xE2\x82"},
        ValueCase{"List", json::array({1.5, -0.0, "x", nullptr, json::array()})},
        ValueCase{"Members",
                  json{{"zeta", 1}, {"alpha", json{{"q\"uote", false}}}, {"mid", json::object()}}}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

// The three objects are nested, so each later path also contains the names above it, with their
// quotes, Turkish letters and finally a broken byte. Comparing with Dumped shows that the path is
// escaped and repaired just as a JSON string would be.
TEST(StateHasherTest, AReferenceIsThePathAndIdOfItsObject) {
    auto game = testsupport::MakeEngine();
    engine::Scene& scene = game->GetScene();
    engine::GameObject& holder = scene.CreateObject("Enemy \"Holder\"");
    engine::GameObject& turkish = scene.CreateObject("Düşman", &holder);
    engine::GameObject& broken = scene.CreateObject("bad\xC3(", &turkish);
    StateHasher hasher;
    for (const engine::GameObject* object : {&holder, &turkish, &broken}) {
        std::string text;
        hasher.Start(StateHasher::kFnvOffset, &text);
        hasher.Object(object);
        EXPECT_EQ(text, Dumped(object->Path() + "#" + std::to_string(object->Id())));
    }
    // No object gives the bare word null, without quotes, so it cannot be confused with an object
    // whose path reads "null".
    std::string text;
    hasher.Start(StateHasher::kFnvOffset, &text);
    hasher.Object(nullptr);
    EXPECT_EQ(text, "null");
}

}  // namespace

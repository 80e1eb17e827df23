// The state dump and its digest: equal games give equal digests, any one change of the simulation
// changes the digest, and the first difference names the object and field that changed.
#include "support/TestSupport.h"

#include "platform/Probe.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/state/StateDigest.h"
#include "platform/state/StateDump.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

using engine::GameObject;
using engine::StateDump;
using testsupport::Probe;

namespace {

// A small game: a holder with two probes, one pointing at the other, and a stored preference.
struct SmallGame {
    SmallGame() : engine(testsupport::MakeEngine()) {
        engine->Types().Register<Probe>("Probe");
        GameObject& holder = engine->GetScene().CreateObject("Holder");
        GameObject& first = engine->GetScene().CreateObject("Unit", &holder);
        GameObject& second = engine->GetScene().CreateObject("Unit", &holder);
        first.SetLocalPosition({1, 2, 0});
        second.SetLocalPosition({3, 4, 0});
        firstProbe = &first.AddComponent<Probe>();
        secondProbe = &second.AddComponent<Probe>();
        firstProbe->number = 5;
        firstProbe->other = &second;
        engine->GetPrefs().SetInt("LevelReached", 3);
        testsupport::Step(*engine, 2);
    }
    std::unique_ptr<engine::Engine> engine;
    Probe* firstProbe = nullptr;
    Probe* secondProbe = nullptr;
};

TEST(StateDumpTest, EqualGamesHaveEqualDigestsAndNoDifference) {
    SmallGame a;
    SmallGame b;
    const StateDump dumpA = StateDump::Take(*a.engine);
    const StateDump dumpB = StateDump::Take(*b.engine);
    EXPECT_EQ(dumpA.Digest(), dumpB.Digest());
    EXPECT_EQ(StateDump::FirstDifference(dumpA, dumpB), std::nullopt);
    EXPECT_EQ(StateDump::Hex(dumpA.Digest()).size(), 16U);
}

TEST(StateDumpTest, ObjectIdsOnlyNameObjects) {
    SmallGame a;
    auto engine = testsupport::MakeEngine();
    // Ids handed out before the game was built shift every id of the second game.
    engine->GetScene().DestroyImmediate(engine->GetScene().CreateObject("Scratch"));
    SmallGame b;
    EXPECT_EQ(StateDump::Take(*a.engine).Digest(), StateDump::Take(*b.engine).Digest());
}

// The digest streamed from the game without any text is the digest of the dump's texts, entry by entry.
TEST(StateDumpTest, TheStreamedDigestIsTheDigestOfTheDump) {
    SmallGame game;
    game.engine->GetPrefs().SetString("Language", "Türkçe");
    const StateDump dump = StateDump::Take(*game.engine);
    struct Hashes : engine::StateDigest::Visitor {
        void Object(engine::ObjectId /*id*/, std::string_view /*path*/) override {}
        void Entry(std::uint32_t /*field*/, std::uint16_t valueHash, std::string_view /*value*/) override {
            hashes.push_back(valueHash);
        }
        std::vector<std::uint16_t> hashes;
    } visitor;
    engine::StateDigest digest;
    EXPECT_EQ(digest.Take(*game.engine, &visitor), dump.Digest());
    ASSERT_EQ(digest.Entries(), dump.Entries().size());
    ASSERT_EQ(visitor.hashes.size(), dump.Entries().size());
    for (std::size_t i = 0; i < visitor.hashes.size(); ++i) {
        EXPECT_EQ(visitor.hashes[i], StateDump::ValueHash(dump.Entries()[i])) << dump.Entries()[i].field;
    }
    // A second walk by the same digest (its names already numbered) gives the same.
    EXPECT_EQ(digest.Take(*game.engine), dump.Digest());
}

// One digest kept across a registration (as a recorder's is): the kind it first met unregistered, with
// no fields, is walked with all of them once it is registered.
TEST(StateDumpTest, AKindRegisteredAfterTheFirstWalkIsWalkedWithItsFields) {
    auto engine = testsupport::MakeEngine();
    GameObject& unit = engine->GetScene().CreateObject("Unit");
    unit.AddComponent<Probe>().number = 7;
    engine::StateDigest digest;
    EXPECT_EQ(digest.Take(*engine), StateDump::Take(*engine).Digest());
    const std::size_t unregisteredEntries = digest.Entries();

    engine->Types().Register<Probe>("Probe");
    EXPECT_EQ(digest.Take(*engine), StateDump::Take(*engine).Digest());
    EXPECT_GT(digest.Entries(), unregisteredEntries);
}

struct ChangeCase {
    const char* name;
    std::function<void(SmallGame&)> change;
    const char* named;  // what the first difference must say
};

class StateDumpChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(StateDumpChangeTest, OneChangeAltersTheDigestAndIsNamed) {
    SmallGame expected;
    SmallGame actual;
    GetParam().change(actual);
    const StateDump before = StateDump::Take(*expected.engine);
    const StateDump after = StateDump::Take(*actual.engine);
    EXPECT_NE(before.Digest(), after.Digest());
    const auto difference = StateDump::FirstDifference(before, after);
    ASSERT_TRUE(difference.has_value());
    EXPECT_NE(difference->find(GetParam().named), std::string::npos) << *difference;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StateDumpChangeTest,
    ::testing::Values(
        ChangeCase{"Field", [](SmallGame& g) { g.firstProbe->number = 6; }, "object Holder/Unit (id"},
        ChangeCase{"FieldValue", [](SmallGame& g) { g.secondProbe->number = 1; },
                   "Probe.number is 1, expected 0"},
        ChangeCase{"Position",
                   [](SmallGame& g) {
                       g.secondProbe->Object().SetLocalPosition({3, 4.5F, 0});
                   },
                   "position is [3.0,4.5,0.0], expected [3.0,4.0,0.0]"},
        ChangeCase{"ActiveFlag", [](SmallGame& g) { g.secondProbe->Object().SetActive(false); },
                   "active is false"},
        ChangeCase{"Enabled", [](SmallGame& g) { g.firstProbe->SetEnabled(false); },
                   "Probe.enabled is false"},
        ChangeCase{"DestroyedReference",
                   [](SmallGame& g) {
                       g.engine->GetScene().Destroy(&g.secondProbe->Object());
                       testsupport::Step(*g.engine);
                   },
                   "Probe.other is null"},
        ChangeCase{"GameSpeed", [](SmallGame& g) { g.engine->GetTime().SetTimeScale(2); },
                   "the game: speed is 2.0, expected 1.0"},
        ChangeCase{"Preference", [](SmallGame& g) { g.engine->GetPrefs().SetInt("LevelReached", 4); },
                   "prefs.LevelReached is 4, expected 3"},
        ChangeCase{"NewPreference", [](SmallGame& g) { g.engine->GetPrefs().SetString("LanguageKey", "tr"); },
                   "prefs.LanguageKey is \"tr\", which was not expected"},
        ChangeCase{"ExtraObject", [](SmallGame& g) { g.engine->GetScene().CreateObject("Stray"); },
                   "object Stray has active where the game with speed was expected"}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

}  // namespace

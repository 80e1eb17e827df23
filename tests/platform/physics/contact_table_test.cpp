// The contact table against a standard map: after any mix of insertions and removals every key finds
// what was stored for it and no removed key is found, also when the keys crowd a few places and their
// runs wrap round the end of the table, which is where closing the gap of a removal can go wrong.
#include "platform/physics/ContactTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

using engine::ContactTable;
using engine::PhysicsContact;

namespace {

// Stand-ins for contacts: the table only keeps and returns the pointers.
PhysicsContact* Value(std::size_t n) {
    static std::vector<char> storage(100000);
    return reinterpret_cast<PhysicsContact*>(&storage[n % storage.size()]);
}

struct Mix {
    const char* name;
    // Keys are drawn from a pool of this many random keys, or are the pair keys of bodies 0 to keyRange.
    std::uint64_t keyRange;
    bool pairKeys;
    int operations;
};

class ContactTableTest : public ::testing::TestWithParam<Mix> {};

TEST_P(ContactTableTest, AgreesWithAStandardMapThroughInsertionsAndRemovals) {
    const Mix mix = GetParam();
    std::mt19937_64 random(12345);
    ContactTable table;
    std::unordered_map<std::uint64_t, PhysicsContact*> expected;
    // Random keys, unlike neighbouring ones, share home places and make runs.
    std::vector<std::uint64_t> pool;
    while (!mix.pairKeys && pool.size() < mix.keyRange) {
        if (const std::uint64_t key = random(); key != 0) {
            pool.push_back(key);
        }
    }
    const auto drawKey = [&] {
        if (!mix.pairKeys) {
            return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
        }
        std::uniform_int_distribution<std::uint64_t> slot(0, mix.keyRange);
        std::uint64_t low = slot(random);
        std::uint64_t high = slot(random);
        while (high == low) {
            high = slot(random);
        }
        if (low > high) {
            std::swap(low, high);
        }
        return (low << 32U) | high;
    };
    for (int step = 0; step < mix.operations; ++step) {
        const std::uint64_t key = drawKey();
        // Insert more often than remove at first, then mostly remove, so the table grows and drains.
        const bool growing = step < mix.operations / 2;
        if (std::bernoulli_distribution(growing ? 0.7 : 0.3)(random)) {
            if (expected.find(key) == expected.end()) {
                PhysicsContact* value = Value(static_cast<std::size_t>(step));
                table.Insert(key, value);
                expected.emplace(key, value);
            }
        } else {
            table.Erase(key);
            expected.erase(key);
        }
        ASSERT_EQ(table.Size(), expected.size()) << "after operation " << step;
        const auto found = expected.find(key);
        ASSERT_EQ(table.Find(key), found == expected.end() ? nullptr : found->second)
            << "key " << key << " after operation " << step;
        // A removal moves other entries: check them all now and then.
        if (step % 97 == 0) {
            for (const auto& [stored, value] : expected) {
                ASSERT_EQ(table.Find(stored), value) << "key " << stored << " after operation " << step;
            }
        }
    }
    for (const auto& [stored, value] : expected) {
        EXPECT_EQ(table.Find(stored), value) << "key " << stored;
    }
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t key = drawKey();
        if (expected.find(key) == expected.end()) {
            EXPECT_EQ(table.Find(key), nullptr) << "key " << key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Mixes, ContactTableTest,
                         ::testing::Values(
                             // Few keys filling the smallest table or the next one half: long runs, some
                             // wrapping round the end.
                             Mix{"FewKeys", 32, false, 20000}, Mix{"SomeKeys", 64, false, 20000},
                             // Keys as the physics makes them, from neighbouring body slots.
                             Mix{"PairsOfFewBodies", 30, true, 20000},
                             Mix{"PairsOfManyBodies", 3000, true, 60000},
                             // Enough keys to make the table grow several times.
                             Mix{"ManyKeys", 30000, false, 60000}),
                         [](const ::testing::TestParamInfo<Mix>& info) { return info.param.name; });

TEST(ContactTableTest, AnEmptyTableFindsNothingAndRemovesNothing) {
    ContactTable table;
    EXPECT_EQ(table.Find(7), nullptr);
    table.Erase(7);
    EXPECT_EQ(table.Size(), 0U);
    table.Insert(7, Value(1));
    table.Erase(8);
    EXPECT_EQ(table.Find(7), Value(1));
    EXPECT_EQ(table.Size(), 1U);
}

}  // namespace

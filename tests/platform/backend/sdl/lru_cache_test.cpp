// The bounded cache behind fonts and rendered texts: it forgets the least recently used entry first.
#include "platform/backend/sdl/LruCache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LruCache, EvictsTheLeastRecentlyUsedEntry) {
    engine::LruCache<std::string, int> cache(2);
    cache.Insert("a", 1);
    cache.Insert("b", 2);
    ASSERT_NE(cache.Find("a"), nullptr);  // a is now newer than b
    cache.Insert("c", 3);
    EXPECT_EQ(cache.Size(), 2U);
    EXPECT_EQ(cache.Find("b"), nullptr);
    ASSERT_NE(cache.Find("a"), nullptr);
    EXPECT_EQ(*cache.Find("a"), 1);
    EXPECT_EQ(*cache.Find("c"), 3);
}

TEST(LruCache, ReplacingAKeyKeepsOneEntry) {
    engine::LruCache<std::string, int> cache(2);
    cache.Insert("a", 1);
    cache.Insert("a", 5);
    EXPECT_EQ(cache.Size(), 1U);
    EXPECT_EQ(*cache.Find("a"), 5);
}

}  // namespace

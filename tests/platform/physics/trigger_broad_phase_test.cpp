// The trigger broad phase against Box2D's own: the same boxes, moves, creations and destructions must
// give the same pairs in the same order, less exactly the pairs whose classes cannot meet.
#include "platform/physics/TriggerBroadPhase.h"

#include <box2d/b2_broad_phase.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

using engine::TriggerBroadPhase;

namespace {

struct Proxy {
    int id = 0;
    int layer = 0;
    bool moving = false;
    b2Vec2 centre;
    b2Vec2 half;
    std::int32_t box2d = b2_nullNode;
    std::int32_t ours = b2_nullNode;
    bool alive = false;
};

using Pairs = std::vector<std::pair<int, int>>;

struct Collect {
    Pairs pairs;
    void AddPair(void* a, void* b) {
        pairs.emplace_back(static_cast<Proxy*>(a)->id, static_cast<Proxy*>(b)->id);
    }
};

// Layers 0 to 3: layer 1 never meets layer 1 (enemies among themselves), layer 3 meets only layer 0, and
// layer 40 stands outside the table and meets every layer.
bool LayersMeet(int a, int b) {
    if (a > 31 || b > 31) {
        return true;
    }
    if (a == 1 && b == 1) {
        return false;
    }
    if (a == 3 || b == 3) {
        return a == 0 || b == 0;
    }
    return true;
}

TriggerBroadPhase::ProxyClass ClassOf(const Proxy& proxy) {
    TriggerBroadPhase::ProxyClass proxyClass;
    if (proxy.layer > 31) {
        proxyClass.own = TriggerBroadPhase::kAnyLayer;
        proxyClass.partnerLayers = 0xFFFFFFFFU | TriggerBroadPhase::kAnyLayer;
    } else {
        proxyClass.own = std::uint64_t{1} << static_cast<unsigned>(proxy.layer);
        proxyClass.partnerLayers = TriggerBroadPhase::kAnyLayer;
        for (int other = 0; other < 32; ++other) {
            if (LayersMeet(proxy.layer, other)) {
                proxyClass.partnerLayers |= std::uint64_t{1} << static_cast<unsigned>(other);
            }
        }
    }
    if (proxy.moving) {
        proxyClass.own |= TriggerBroadPhase::kMoving;
    }
    proxyClass.moving = proxy.moving;
    return proxyClass;
}

b2AABB BoxOf(const Proxy& proxy) {
    b2AABB box;
    box.lowerBound = proxy.centre - proxy.half;
    box.upperBound = proxy.centre + proxy.half;
    return box;
}

class World {
public:
    explicit World(unsigned seed, int crowd) : random_(seed) {
        proxies_.resize(static_cast<std::size_t>(crowd) * 2);
        for (std::size_t i = 0; i < proxies_.size(); ++i) {
            proxies_[i].id = static_cast<int>(i);
        }
        for (int i = 0; i < crowd; ++i) {
            Create(proxies_[static_cast<std::size_t>(i)]);
        }
    }

    // One step: some proxies move (most a little, a few far), a few die and a few are born; then both
    // broad phases give their new pairs.
    std::pair<Pairs, Pairs> Step() {
        for (Proxy& proxy : proxies_) {
            if (!proxy.alive) {
                if (Chance(0.03)) {
                    Create(proxy);
                }
                continue;
            }
            if (Chance(0.03)) {
                box2d_.DestroyProxy(proxy.box2d);
                ours_.DestroyProxy(proxy.ours);
                proxy.alive = false;
                continue;
            }
            if (proxy.moving && Chance(0.7)) {
                const float reach = Chance(0.05) ? 6.0F : 0.15F;
                proxy.centre += b2Vec2(Uniform(-reach, reach), Uniform(-reach, reach));
                box2d_.MoveProxy(proxy.box2d, BoxOf(proxy), b2Vec2(0, 0));
                ours_.MoveProxy(proxy.ours, BoxOf(proxy));
            }
        }
        Collect fromBox2d;
        box2d_.UpdatePairs(&fromBox2d);
        Pairs expected;
        for (const auto& [a, b] : fromBox2d.pairs) {
            const Proxy& first = proxies_[static_cast<std::size_t>(a)];
            const Proxy& second = proxies_[static_cast<std::size_t>(b)];
            if (LayersMeet(first.layer, second.layer) && (first.moving || second.moving)) {
                expected.emplace_back(a, b);
            }
        }
        Collect fromOurs;
        ours_.UpdatePairs(&fromOurs);
        allBox2dPairs_ += fromBox2d.pairs.size();
        return {expected, fromOurs.pairs};
    }

    std::size_t AllBox2dPairs() const { return allBox2dPairs_; }

private:
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

    void Create(Proxy& proxy) {
        static constexpr int kLayers[] = {0, 1, 1, 1, 1, 2, 3, 40};
        proxy.layer = kLayers[std::uniform_int_distribution<int>(0, 7)(random_)];
        proxy.moving = proxy.layer == 1 || Chance(0.3);
        proxy.centre = b2Vec2(Uniform(0, 30), Uniform(0, 30));
        const float size = proxy.layer == 1 ? 0.4F : Uniform(0.3F, 3.0F);
        proxy.half = b2Vec2(size, size * Uniform(0.5F, 1.5F));
        proxy.box2d = box2d_.CreateProxy(BoxOf(proxy), &proxy);
        proxy.ours = ours_.CreateProxy(BoxOf(proxy), &proxy, ClassOf(proxy));
        proxy.alive = true;
    }

    std::mt19937 random_;
    std::vector<Proxy> proxies_;
    b2BroadPhase box2d_;
    TriggerBroadPhase ours_;
    std::size_t allBox2dPairs_ = 0;
};

TEST(TriggerBroadPhaseTest, FindsBox2dsPairsInBox2dsOrderLessThoseWhoseClassesCannotMeet) {
    // A sparse world and a crowd in which most boxes overlap others they can never touch.
    for (const auto& [seed, crowd] : {std::pair{1U, 60}, std::pair{7U, 400}, std::pair{42U, 1500}}) {
        World world(seed, crowd);
        std::size_t found = 0;
        for (int step = 0; step < 40; ++step) {
            const auto [expected, actual] = world.Step();
            ASSERT_EQ(actual, expected) << "seed " << seed << ", " << crowd << " proxies, step " << step;
            found += actual.size();
        }
        // The worlds do make pairs of both sorts, so the comparison above has something to compare.
        EXPECT_GT(found, 0U) << "seed " << seed;
        EXPECT_GT(world.AllBox2dPairs(), found) << "seed " << seed;
    }
}

TEST(TriggerBroadPhaseTest, ProxiesIdsAndFattenedBoxesAreBox2ds) {
    b2BroadPhase box2d;
    TriggerBroadPhase ours;
    Proxy a;
    a.centre = b2Vec2(1, 1);
    a.half = b2Vec2(0.5F, 0.5F);
    Proxy b = a;
    b.centre = b2Vec2(1.8F, 1);
    Proxy c = a;
    c.centre = b2Vec2(5, 5);
    std::vector<std::pair<std::int32_t, std::int32_t>> ids;
    for (Proxy* proxy : {&a, &b, &c}) {
        ids.emplace_back(box2d.CreateProxy(BoxOf(*proxy), proxy), ours.CreateProxy(BoxOf(*proxy), proxy, {}));
    }
    for (const auto& [theirs, mine] : ids) {
        EXPECT_EQ(mine, theirs);
    }
    EXPECT_EQ(ours.UserData(ids[1].second), &b);
    EXPECT_TRUE(ours.TestOverlap(ids[0].second, ids[1].second));
    EXPECT_FALSE(ours.TestOverlap(ids[0].second, ids[2].second));
    // A small move stays inside the fattened box; a long one leaves it.
    b.centre += b2Vec2(0.05F, 0);
    EXPECT_FALSE(ours.MoveProxy(ids[1].second, BoxOf(b)));
    c.centre = b2Vec2(1, 2);
    EXPECT_TRUE(ours.MoveProxy(ids[2].second, BoxOf(c)));
    EXPECT_TRUE(ours.TestOverlap(ids[0].second, ids[2].second));
}

}  // namespace

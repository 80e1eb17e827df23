// The trigger world's broad phase: Box2D's dynamic tree of fattened boxes, with the pair search of
// Box2D's own broad phase (every proxy whose box left its fattened box looks for the boxes it
// overlaps, one pair per two moved proxies), so pairs come out in exactly Box2D's order.
//
// What it adds is a class per proxy: a few bits saying which layer it is on and whether it moves, and
// for each searching proxy the bits a partner must have. The search skips every part of the tree in
// which no proxy has them, so a crowd of enemies that never touch each other costs no search among
// themselves, while the pairs that can touch are still found in the tree's own order.
#pragma once

#include <box2d/b2_dynamic_tree.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class TriggerBroadPhase {
public:
    // A proxy's class: bits 0 to 31 its layer, kAnyLayer for a layer outside them, kMoving for a body
    // that can move. A search accepts a partner that has one of its layer bits and, unless the searcher
    // moves itself, kMoving.
    static constexpr std::uint64_t kAnyLayer = std::uint64_t{1} << 32U;
    static constexpr std::uint64_t kMoving = std::uint64_t{1} << 33U;
    struct ProxyClass {
        std::uint64_t own = 0;
        std::uint64_t partnerLayers = 0;
        bool moving = false;
    };

    TriggerBroadPhase() = default;
    TriggerBroadPhase(const TriggerBroadPhase&) = delete;
    TriggerBroadPhase& operator=(const TriggerBroadPhase&) = delete;
    TriggerBroadPhase(TriggerBroadPhase&&) = delete;
    TriggerBroadPhase& operator=(TriggerBroadPhase&&) = delete;
    ~TriggerBroadPhase() = default;

    std::int32_t CreateProxy(const b2AABB& box, void* userData, ProxyClass proxyClass);
    void DestroyProxy(std::int32_t proxy);
    // True when the box left its fattened box, which then changed.
    bool MoveProxy(std::int32_t proxy, const b2AABB& box);
    void SetClass(std::int32_t proxy, ProxyClass proxyClass);

    void* UserData(std::int32_t proxy) const { return tree_.GetUserData(proxy); }
    bool TestOverlap(std::int32_t a, std::int32_t b) const {
        return b2TestOverlap(tree_.GetFatAABB(a), tree_.GetFatAABB(b));
    }
    // Box2D's query: callback->QueryCallback(proxy) for every proxy whose fattened box meets box.
    template <class T>
    void Query(T* callback, const b2AABB& box) const {
        tree_.Query(callback, box);
    }

    // Calls callback->AddPair(userDataA, userDataB) for each pair of overlapping fattened boxes of which
    // at least one moved since the last call, lower proxy first, skipping only pairs whose classes
    // cannot meet. A callback that has FetchAhead(userDataA, userDataB, pairsAhead) hears of each pair
    // kFarAhead and again kNearAhead pairs before its AddPair, to fetch what that will read (distances
    // chosen to leave each fetch time to arrive, not tuned).
    static constexpr std::size_t kFarAhead = 16;
    static constexpr std::size_t kNearAhead = 8;
    template <class T>
    void UpdatePairs(T* callback) {
        FindPairs();
        const std::size_t count = pairs_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if constexpr (requires { callback->FetchAhead(nullptr, nullptr, kFarAhead); }) {
                for (const std::size_t ahead : {kFarAhead, kNearAhead}) {
                    if (i + ahead < count) {
                        const Pair& later = pairs_[i + ahead];
                        callback->FetchAhead(tree_.GetUserData(later.low), tree_.GetUserData(later.high),
                                             ahead);
                    }
                }
            }
            const Pair& pair = pairs_[i];
            callback->AddPair(tree_.GetUserData(pair.low), tree_.GetUserData(pair.high));
        }
    }

private:
    struct Pair {
        std::int32_t low;
        std::int32_t high;
    };
    void FindPairs();
    void ClassifyNodes(const b2TreeNode* nodes, std::int32_t root);
    void Search(const b2TreeNode* nodes, std::int32_t root, std::int32_t proxy);

    b2DynamicTree tree_;
    std::vector<std::int32_t> moved_;
    std::vector<ProxyClass> classes_;      // by proxy
    std::vector<std::uint64_t> nodeBits_;  // by tree node: the union of its proxies' own bits
    std::vector<std::int32_t> stack_;
    std::vector<Pair> pairs_;
};

}  // namespace engine

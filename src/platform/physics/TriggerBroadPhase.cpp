#include "platform/physics/TriggerBroadPhase.h"

#include <algorithm>

namespace engine {
namespace {

// The tree keeps its nodes to itself and offers no way to skip a part of it during a query.
struct TreeNodes {
    const b2TreeNode* nodes = nullptr;
    std::int32_t root = b2_nullNode;
};

}  // namespace
}  // namespace engine

// A member of the tree, so the one way in to its nodes: the searches below walk them in the order of
// the tree's own query and leave out the parts that hold no possible partner.
template <>
inline void b2DynamicTree::Query<engine::TreeNodes>(engine::TreeNodes* callback, const b2AABB& aabb) const {
    static_cast<void>(aabb);
    callback->nodes = m_nodes;
    callback->root = m_root;
}

namespace engine {

std::int32_t TriggerBroadPhase::CreateProxy(const b2AABB& box, void* userData, ProxyClass proxyClass) {
    const std::int32_t proxy = tree_.CreateProxy(box, userData);
    SetClass(proxy, proxyClass);
    moved_.push_back(proxy);
    return proxy;
}

void TriggerBroadPhase::DestroyProxy(std::int32_t proxy) {
    std::replace(moved_.begin(), moved_.end(), proxy, static_cast<std::int32_t>(b2_nullNode));
    tree_.DestroyProxy(proxy);
}

bool TriggerBroadPhase::MoveProxy(std::int32_t proxy, const b2AABB& box) {
    // Only a box that left its fattened box is put in the tree again and searches for new pairs.
    if (!tree_.MoveProxy(proxy, box, b2Vec2(0, 0))) {
        return false;
    }
    moved_.push_back(proxy);
    return true;
}

void TriggerBroadPhase::SetClass(std::int32_t proxy, ProxyClass proxyClass) {
    const auto index = static_cast<std::size_t>(proxy);
    if (index >= classes_.size()) {
        classes_.resize(index + 1);
    }
    classes_[index] = proxyClass;
}

void TriggerBroadPhase::ClassifyNodes(const b2TreeNode* nodes, std::int32_t root) {
    // Parents before children, then read backwards: every child is done before its parent.
    std::vector<std::int32_t>& order = stack_;
    order.clear();
    order.push_back(root);
    std::int32_t highest = root;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const b2TreeNode& node = nodes[order[i]];
        highest = std::max(highest, order[i]);
        if (!node.IsLeaf()) {
            order.push_back(node.child1);
            order.push_back(node.child2);
        }
    }
    if (nodeBits_.size() <= static_cast<std::size_t>(highest)) {
        nodeBits_.resize(static_cast<std::size_t>(highest) + 1);
    }
    for (std::size_t i = order.size(); i-- > 0;) {
        const auto id = static_cast<std::size_t>(order[i]);
        const b2TreeNode& node = nodes[id];
        nodeBits_[id] = node.IsLeaf() ? classes_[id].own
                                      : nodeBits_[static_cast<std::size_t>(node.child1)] |
                                            nodeBits_[static_cast<std::size_t>(node.child2)];
    }
}

void TriggerBroadPhase::Search(const b2TreeNode* nodes, std::int32_t root, std::int32_t proxy) {
    const ProxyClass& searcher = classes_[static_cast<std::size_t>(proxy)];
    const std::uint64_t moving = searcher.moving ? 0 : kMoving;
    const b2AABB& fat = nodes[proxy].aabb;
    // The same walk as the tree's query (last pushed child first), so the pairs keep its order.
    std::vector<std::int32_t>& stack = stack_;
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
        const std::int32_t id = stack.back();
        stack.pop_back();
        const std::uint64_t bits = nodeBits_[static_cast<std::size_t>(id)];
        if ((bits & searcher.partnerLayers) == 0 || (bits & moving) != moving) {
            continue;
        }
        const b2TreeNode& node = nodes[id];
        if (!b2TestOverlap(node.aabb, fat)) {
            continue;
        }
        if (!node.IsLeaf()) {
            stack.push_back(node.child1);
            stack.push_back(node.child2);
            continue;
        }
        // Two moved proxies pair once, in the search of the higher one.
        if (id == proxy || (node.moved && id > proxy)) {
            continue;
        }
        pairs_.push_back({std::min(id, proxy), std::max(id, proxy)});
    }
}

void TriggerBroadPhase::FindPairs() {
    pairs_.clear();
    if (moved_.empty()) {
        return;
    }
    TreeNodes tree;
    tree_.Query(&tree, b2AABB{});
    if (tree.root != b2_nullNode) {
        ClassifyNodes(tree.nodes, tree.root);
        for (const std::int32_t proxy : moved_) {
            if (proxy != b2_nullNode) {
                Search(tree.nodes, tree.root, proxy);
            }
        }
    }
    for (const std::int32_t proxy : moved_) {
        if (proxy != b2_nullNode) {
            tree_.ClearMoved(proxy);
        }
    }
    moved_.clear();
}

}  // namespace engine

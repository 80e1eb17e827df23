// The physics world's contacts by the key of their pair of bodies. Every pair the broad phase finds is
// looked up here, tens of thousands a step in a crowd, so the table is one flat array probed in a line
// (no node to chase per look-up), at most half full, and a removal closes its gap instead of leaving a
// marker behind, so look-ups never slow down as contacts come and go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct PhysicsContact;

class ContactTable {
public:
    // Keys are never zero (zero marks a free place): a pair of two different bodies never has it.
    PhysicsContact* Find(std::uint64_t key) const;
    // Asks the memory for the place a look-up of the key starts at, ahead of the look-up.
    void Fetch(std::uint64_t key) const {
        if (!entries_.empty()) {
            __builtin_prefetch(&entries_[Home(key)]);
        }
    }
    // The key must not be in the table yet.
    void Insert(std::uint64_t key, PhysicsContact* contact);
    // Nothing happens when the key is not there.
    void Erase(std::uint64_t key);
    // Empties the table and keeps its room.
    void Clear();
    std::size_t Size() const { return size_; }

private:
    struct Entry {
        std::uint64_t key = 0;
        PhysicsContact* contact = nullptr;
    };
    // Inline, so that a fetch ahead of a look-up costs no call.
    std::size_t Home(std::uint64_t key) const {
        // Pair keys are two slot numbers side by side, close to each other and to their neighbours' keys:
        // Fibonacci hashing spreads them over the table.
        constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ULL;
        const std::uint64_t mixed = (key ^ (key >> 29U)) * kSpread;
        return static_cast<std::size_t>(mixed >> 32U) & (entries_.size() - 1);
    }
    void Grow();

    std::vector<Entry> entries_;  // a power of two long, or empty
    std::size_t size_ = 0;
};

}  // namespace engine

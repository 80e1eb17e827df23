#include "platform/physics/ContactTable.h"

#include <algorithm>

namespace engine {

PhysicsContact* ContactTable::Find(std::uint64_t key) const {
    if (entries_.empty()) {
        return nullptr;
    }
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        const Entry& entry = entries_[i];
        if (entry.key == key) {
            return entry.contact;
        }
        if (entry.key == 0) {
            return nullptr;
        }
    }
}

void ContactTable::Insert(std::uint64_t key, PhysicsContact* contact) {
    if ((size_ + 1) * 2 > entries_.size()) {
        Grow();
    }
    const std::size_t mask = entries_.size() - 1;
    std::size_t i = Home(key);
    while (entries_[i].key != 0) {
        i = (i + 1) & mask;
    }
    entries_[i] = {key, contact};
    ++size_;
}

void ContactTable::Erase(std::uint64_t key) {
    if (entries_.empty()) {
        return;
    }
    const std::size_t mask = entries_.size() - 1;
    std::size_t gap = Home(key);
    while (entries_[gap].key != key) {
        if (entries_[gap].key == 0) {
            return;
        }
        gap = (gap + 1) & mask;
    }
    // Entries after the gap that could have stood in it move back, so that every entry stays reachable
    // from its home without crossing a free place.
    for (std::size_t i = (gap + 1) & mask; entries_[i].key != 0; i = (i + 1) & mask) {
        const std::size_t home = Home(entries_[i].key);
        // The entry may fill the gap when its home does not lie after the gap on the way round to it.
        const bool homeAfterGap = gap <= i ? (gap < home && home <= i) : (gap < home || home <= i);
        if (!homeAfterGap) {
            entries_[gap] = entries_[i];
            gap = i;
        }
    }
    entries_[gap] = Entry{};
    --size_;
}

void ContactTable::Clear() {
    std::fill(entries_.begin(), entries_.end(), Entry{});
    size_ = 0;
}

void ContactTable::Grow() {
    constexpr std::size_t kFirstSize = 64;
    std::vector<Entry> old;
    old.swap(entries_);
    entries_.resize(old.empty() ? kFirstSize : old.size() * 2);
    const std::size_t mask = entries_.size() - 1;
    for (const Entry& entry : old) {
        if (entry.key != 0) {
            std::size_t i = Home(entry.key);
            while (entries_[i].key != 0) {
                i = (i + 1) & mask;
            }
            entries_[i] = entry;
        }
    }
}

}  // namespace engine

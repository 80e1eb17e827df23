// A bounded map that forgets the least recently used entry first: rendered texts and opened fonts are
// kept while they are drawn and dropped once they stop being needed.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    using EvictHandler = std::function<void(const Key&, const Value&)>;

    // onEvict hears of every entry that leaves, so an owner can keep totals (bytes of textures).
    explicit LruCache(std::size_t capacity, EvictHandler onEvict = {})
        : capacity_(capacity < 1 ? 1 : capacity), onEvict_(std::move(onEvict)) {}

    // The entry, now the most recently used; nullptr when absent.
    Value* Find(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) {
            return nullptr;
        }
        entries_.splice(entries_.begin(), entries_, found->second);
        return &found->second->second;
    }

    // Never evicts the entry it adds.
    Value& Insert(const Key& key, Value value) {
        if (const auto found = index_.find(key); found != index_.end()) {
            Drop(found->second);
        }
        entries_.emplace_front(key, std::move(value));
        index_.emplace(key, entries_.begin());
        while (entries_.size() > capacity_) {
            PopOldest();
        }
        return entries_.front().second;
    }

    void PopOldest() {
        if (!entries_.empty()) {
            Drop(std::prev(entries_.end()));
        }
    }

    std::size_t Size() const { return entries_.size(); }
    std::size_t Capacity() const { return capacity_; }

private:
    using Entries = std::list<std::pair<Key, Value>>;

    void Drop(typename Entries::iterator entry) {
        if (onEvict_) {
            onEvict_(entry->first, entry->second);
        }
        index_.erase(entry->first);
        entries_.erase(entry);
    }

    std::size_t capacity_;
    EvictHandler onEvict_;
    Entries entries_;
    std::unordered_map<Key, typename Entries::iterator, Hash> index_;
};

}  // namespace engine
